// File-name resolution through a media pack: a file on disk wins; otherwise
// the entry of that name is taken from the pack, decoded (LZO1X) and handed
// out as a MemoryFileName (memory mode) or as a file extracted into the
// temporary folder (temporary-file mode).
//
// Pack layout (little-endian, nothing aligned): entry data and directory
// anywhere before a 7-byte footer "sbX" + int32 DirectoryOffset (>= 0: from
// the start; < 0: from the end, and every DataOffset then counts from the
// end too). Directory records: uint8 NameLength (0 ends the directory), the
// name, int32 DataOffset, int32 StoredSize. Entry data: int32 UnpackedSize,
// then one LZO1X stream.
#pragma once

#include "platform/engine_string.h"

#include <cstdint>

constexpr int32_t PackNameCapacity = 1024;

struct MediaPackResolver {
    uint8_t Enabled = 1;
    char PackName[PackNameCapacity] = {};
    char ExtractedPath[PackNameCapacity] = {};
    uint8_t* CachedData = nullptr; // owned; registered as a MemoryFileName block
};

struct PackCodecState {
    uint8_t* Output = nullptr;
    int32_t OutputLength = 0;
};

// The platform-wide resolvers (null before CreateMediaResolvers).
extern MediaPackResolver* MediaResolver;
extern MediaPackResolver* VideoResolver;

// Makes both records and points both at packPath (the executable at start-up).
void CreateMediaResolvers(const char* packPath);
// Destroys both, the VideoResolver first, each dropping its result.
void DestroyMediaResolvers();

// Re-points both resolvers and enables them; each drops its previous result.
void SetMediaPacks(const EngineString& mediaPack, const EngineString& videoPack);

// 1 found (result holds the name to open), 0 not found. result is a buffer
// of PackNameCapacity bytes.
int32_t ResolveMediaFile(MediaPackResolver* resolver, const char* name, char* result,
                         uint8_t memoryMode);

bool DecodePackEntry(PackCodecState& state, const uint8_t* data, int32_t storedSize);
void ResetPackCodec(PackCodecState& state);
