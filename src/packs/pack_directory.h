// Reading a media pack through a bounded FileStream: the footer, the walk of
// the directory to the entry of one name, and the stored bytes of an entry.
// Every position is checked against the pack size in 64 bits before a read.
#pragma once

#include "platform/file_stream.h"

#include <cstdint>

constexpr char PackMagic[3] = {'s', 'b', 'X'};
constexpr int32_t PackFooterSize = 7;
constexpr int32_t MaxPackEntryName = 255;

// A little-endian int32 at p.
inline int32_t LoadLe32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

// One directory record, as found.
struct PackEntryRecord {
    char Name[MaxPackEntryName + 1] = {}; // up to the first zero byte
    int32_t DataOffset = 0;
    int32_t StoredSize = 0;
    bool CountsFromEnd = false; // DirectoryOffset was negative
};

enum class PackSearch {
    Found,    // entry holds the record
    NotAPack, // the last 7 bytes do not begin with "sbX"
    NotFound, // short pack, unreadable footer, or no record of that name
};

// Reads the footer of the open pack and walks its directory for the first
// record whose name equals finalName, ignoring the case of A to Z.
PackSearch FindPackEntry(FileStream& pack, const char* finalName, PackEntryRecord* entry);

// Reads the entry's StoredSize bytes into a new block (release it with
// ReleaseBlock). False when the entry is damaged: StoredSize below 4, data
// not wholly inside the pack, a failed read or no memory.
bool ReadPackEntryData(FileStream& pack, const PackEntryRecord& entry, uint8_t** data);

// Entry names equal as text, ignoring the case of A to Z only.
bool PackNamesEqual(const char* a, const char* b);
