// PackTempFile: the name of an entry extracted into the temporary folder
// ("sbx" + two letters + the entry name) and its safe creation there: the
// shared folder is never followed through a link and the file is made new,
// exclusively, mode 0600.
#include "packs/pack_temp_file.h"

#include "packs/media_pack.h"
#include "platform/files.h"

#include <unistd.h>

namespace {
constexpr char PackTempPrefix[] = "sbx";

// "A" + (low byte of the 32-bit two's-complement value mod 26).
char PackTempLetter(int32_t value) {
    return static_cast<char>('A' + (static_cast<uint32_t>(value) & 0xFF) % 26);
}
} // namespace

std::string PackTempFileName(const char* entryName, int32_t dataOffset, int32_t storedSize) {
    std::string path = TempFolder();
    path += PackTempPrefix;
    path += PackTempLetter(dataOffset);
    path += PackTempLetter(storedSize);
    path += entryName ? entryName : "";
    return path;
}

bool WritePackTempFile(const std::string& path, const uint8_t* data, int32_t length) {
    if (!RemovePathNoFollow(path))
        return false;
    int fd = CreateFileExclusive(path);
    if (fd < 0)
        return false;
    bool written = length <= 0 || WriteAllBytes(fd, data, static_cast<std::size_t>(length));
    if (close(fd) != 0)
        written = false;
    if (!written)
        RemovePathNoFollow(path);
    return written;
}
