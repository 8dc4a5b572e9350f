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
//  [X] memory and temporary-file mode, packs on disk or in a registered block
//  [X] names of PackNameCapacity bytes or more resolve as not found
//  [ ] no writing of packs (tools/packwriter does that), no caching between calls
#pragma once

#include "platform/engine_string.h"

#include <cstdint>
#include <string>

constexpr int32_t PackNameCapacity = 1024;

struct MediaPackResolver {
    uint8_t Enabled = 1;
    char PackName[PackNameCapacity] = {};
    char ExtractedPath[PackNameCapacity] = {};
    uint8_t* CachedData = nullptr; // owned; registered as a MemoryFileName block
    // Set by SetMediaPacks when the pack name did not fit PackName (which is
    // then empty): resolutions that reach the pack find nothing.
    bool PackNameTooLong = false;
};

struct PackCodecState {
    uint8_t* Output = nullptr;
    int32_t OutputLength = 0;
};

// The platform-wide resolvers (null before CreateMediaResolvers).
extern MediaPackResolver* MediaResolver;
extern MediaPackResolver* VideoResolver;

// Makes both records and points both at packPath (the executable at start-up).
// Records made earlier are destroyed first.
void CreateMediaResolvers(const char* packPath);
// Destroys both, the VideoResolver first, each dropping its result.
void DestroyMediaResolvers();

// Re-points both resolvers and enables them; each drops its previous result.
void SetMediaPacks(const EngineString& mediaPack, const EngineString& videoPack);

// Releases the resolver's last result: the cached block (no longer openable
// by its name) or the extracted file.
void DropResolverResult(MediaPackResolver* resolver);

// 1 found (result holds the name to open), 0 not found. result is a buffer
// of PackNameCapacity bytes.
int32_t ResolveMediaFile(MediaPackResolver* resolver, const char* name, char* result,
                         uint8_t memoryMode);

// Decodes one PackEntryData of storedSize bytes into state.Output. False
// when the entry is damaged; the state then holds no block.
bool DecodePackEntry(PackCodecState& state, const uint8_t* data, int32_t storedSize);
void ResetPackCodec(PackCodecState& state);

// The PackTempFile path of an entry: TempFolder() + "sbx" + two letters from
// the low bytes of dataOffset and storedSize + the entry name.
std::string PackTempFileName(const char* entryName, int32_t dataOffset, int32_t storedSize);
