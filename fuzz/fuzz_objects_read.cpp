// Fuzz target of the .ddd readers: the input is a memory block read through
// its MemoryFileName, loaded into slot 0 (both forms, triangulation, bounds),
// and its faces queried.
#include "objects/face_queries.h"
#include "objects/object_loading.h"
#include "objects/object_table.h"
#include "platform/memory_file_name.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        // The run log goes to a private folder of this process.
        static char folder[] = "/tmp/skerry-fuzz-objects-XXXXXX";
        if (mkdtemp(folder))
            setenv("TMPDIR", folder, 1);
        return ConstructRenderer();
    }();
    if (!ready || size > UINT32_MAX)
        return 0;
    uint8_t* block = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (!block)
        return 0;
    if (size)
        std::memcpy(block, data, size);
    if (!RegisterMemoryBlock(block, static_cast<uint32_t>(size))) {
        std::free(block);
        return 0;
    }
    char name[64];
    FormatMemoryFileName(name, sizeof name, block, static_cast<uint32_t>(size));
    if (LoadObjectIntoSlot(ActiveRenderer, name, 0) == 1) {
        int32_t faces = CountObjectFaces(0);
        RealArray corners;
        for (int32_t face : {0, faces / 2, faces - 1, faces})
            GetObjectFace(0, 0, face, corners);
        GetObjectFace(0, 1, 0, corners);
    }
    ClearObjectSlot(ActiveRenderer->ObjectSlots[0]);
    UnregisterMemoryBlock(block);
    std::free(block);
    return 0;
}
