// The media-pack writer: compresses files with LZO1X-999 and lays out the
// pack the resolver reads: entry data, then the directory, then the footer
// "sbX" + int32 DirectoryOffset, offsets counted from the start of the file
// or (negative) from its end, so a pack can follow other bytes in a file.
//  [X] whole packs, appended packs, single entry blobs for hand-laid packs
//  [ ] no reading or updating of existing packs
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PackInput {
    std::string Name; // stored as given: 1 to 255 bytes
    std::vector<uint8_t> Contents;
};

enum class PackOffsets { FromStart, FromEnd };

// The bytes of a pack holding inputs in order, for a file in which the pack
// starts startOffset bytes in (0 for a pack file of its own, the current size
// of a file it is appended to). False with a reason in error when a name is
// empty or longer than 255 bytes, or an offset or size does not fit int32.
bool BuildMediaPack(const std::vector<PackInput>& inputs, int64_t startOffset, PackOffsets offsets,
                    std::vector<uint8_t>& pack, std::string& error);

// One PackEntryData: int32 UnpackedSize, then the LZO1X-999 stream. False
// when the contents do not fit int32 or the compressor fails.
bool CompressPackEntry(const std::vector<uint8_t>& contents, std::vector<uint8_t>& entry);

// Little-endian int32 appended to bytes.
void AppendLe32(std::vector<uint8_t>& bytes, int32_t value);
