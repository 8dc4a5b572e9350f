// Fuzz target: the input is a media pack held in memory as a registered
// block, named to the resolver by its MemoryFileName. A few names are
// resolved in memory mode (the result read whole through a FileStream) and in
// temporary-file mode (into a private TMPDIR). The names lie in that folder,
// where no file of theirs exists, so the disk test never finds them.
#include "packs/media_pack.h"
#include "platform/file_stream.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/memory_file_name.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
char Folder[] = "/tmp/skerry-fuzz-XXXXXX";

std::vector<std::string> PrepareNames() {
    if (!mkdtemp(Folder))
        std::abort();
    std::atexit([] { RemovePathNoFollow(Folder); });
    setenv("TMPDIR", Folder, 1);
    AllocationLimitBytes = 64 << 20; // a header may claim up to 2 GiB
    std::string folder = Folder;
    return {folder + "/smalfont.png", folder + "/Media\\ABOUT.PNG", folder + "/a",
            folder + "/Swiss_300x300.ddd"};
}

void ReadWhole(const char* name) {
    FileStream stream;
    if (!OpenStreamForRead(stream, name))
        std::abort(); // a found result always opens
    std::vector<uint8_t> bytes(stream.Size);
    if (ReadStreamAvailable(stream, bytes.data(), int32_t(bytes.size())) != int32_t(stream.Size))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> names = PrepareNames();
    if (size > (1u << 24))
        return 0;
    auto* block = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (!block)
        return 0;
    if (size)
        std::memcpy(block, data, size);
    if (!RegisterMemoryBlock(block, uint32_t(size))) {
        std::free(block);
        return 0;
    }

    MediaPackResolver resolver;
    FormatMemoryFileName(resolver.PackName, sizeof resolver.PackName, block, uint32_t(size));
    char result[PackNameCapacity];
    for (uint8_t memoryMode : {1, 0}) {
        for (const std::string& name : names) {
            resolver.Enabled = 1;
            if (ResolveMediaFile(&resolver, name.c_str(), result, memoryMode) == 1)
                ReadWhole(result);
        }
    }
    DropResolverResult(&resolver);
    UnregisterMemoryBlock(block);
    std::free(block);
    return 0;
}
