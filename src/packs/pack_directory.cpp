// The footer and directory walk of a media pack, and the read of one entry's
// stored bytes. The pack is read through a FileStream (a file or a registered
// memory block alike); a read that cannot deliver every byte it asks for, or
// that would start outside the pack, ends the search.
#include "packs/pack_directory.h"

#include "platform/memory.h"

#include <cstring>

namespace {
// Exactly n bytes at the current position, or false.
bool ReadExactly(FileStream& pack, void* out, int32_t n) {
    return ReadStreamAvailable(pack, out, n) == n;
}

bool ReadLe32(FileStream& pack, int32_t* value) {
    uint8_t bytes[4];
    if (!ReadExactly(pack, bytes, 4))
        return false;
    *value = LoadLe32(bytes);
    return true;
}

char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Where an offset of the pack points: from the start, or from the end when
// the directory offset was negative.
int64_t PackPosition(const FileStream& pack, int32_t offset, bool fromEnd) {
    return fromEnd ? int64_t(pack.Size) + offset : int64_t(offset);
}
} // namespace

bool PackNamesEqual(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (FoldCase(*a) != FoldCase(*b))
            return false;
    return *a == *b;
}

PackSearch FindPackEntry(FileStream& pack, const char* finalName, PackEntryRecord* entry) {
    int64_t size = pack.Size;
    if (size < PackFooterSize || !SeekStream(pack, size - PackFooterSize))
        return PackSearch::NotFound;
    char magic[3];
    if (!ReadExactly(pack, magic, 3))
        return PackSearch::NotFound;
    if (std::memcmp(magic, PackMagic, 3) != 0)
        return PackSearch::NotAPack;
    int32_t directoryOffset = 0;
    if (!ReadLe32(pack, &directoryOffset))
        return PackSearch::NotFound;
    bool fromEnd = directoryOffset < 0;
    if (!SeekStream(pack, PackPosition(pack, directoryOffset, fromEnd)))
        return PackSearch::NotFound;

    // Each record takes at least 10 bytes, so the walk ends at the latest at
    // the end of the pack.
    for (;;) {
        uint8_t nameLength = 0;
        if (!ReadExactly(pack, &nameLength, 1) || nameLength == 0)
            return PackSearch::NotFound;
        PackEntryRecord record;
        int32_t dataOffset = 0, storedSize = 0;
        if (!ReadExactly(pack, record.Name, nameLength) || !ReadLe32(pack, &dataOffset) ||
            !ReadLe32(pack, &storedSize))
            return PackSearch::NotFound;
        record.Name[nameLength] = 0; // the name ends at its first zero byte anyway
        if (PackNamesEqual(record.Name, finalName)) {
            record.DataOffset = dataOffset;
            record.StoredSize = storedSize;
            record.CountsFromEnd = fromEnd;
            *entry = record;
            return PackSearch::Found;
        }
    }
}

bool ReadPackEntryData(FileStream& pack, const PackEntryRecord& entry, uint8_t** data) {
    *data = nullptr;
    if (entry.StoredSize < 4)
        return false;
    int64_t position = PackPosition(pack, entry.DataOffset, entry.CountsFromEnd);
    int64_t size = pack.Size;
    if (position < 0 || position > size || entry.StoredSize > size - position)
        return false;
    auto* block = static_cast<uint8_t*>(AllocateBlock(entry.StoredSize, 1));
    if (!block)
        return false;
    if (!SeekStream(pack, position) || !ReadExactly(pack, block, entry.StoredSize)) {
        ReleaseBlock(block);
        return false;
    }
    *data = block;
    return true;
}
