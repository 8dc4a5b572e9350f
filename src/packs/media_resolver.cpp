// The two resolvers and ResolveMediaFile: disk first, then the pack entry of
// the request's final name component, handed out as a registered memory
// block (memory mode) or as an extracted PackTempFile (temporary-file mode).
// The pack is opened afresh by every call and closed before it returns.
#include "packs/media_pack.h"

#include "packs/pack_directory.h"
#include "packs/pack_temp_file.h"
#include "platform/file_stream.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/memory_file_name.h"

#include <cstring>
#include <new>

MediaPackResolver* MediaResolver = nullptr;
MediaPackResolver* VideoResolver = nullptr;

namespace {
// True when text (possibly null) holds fewer than PackNameCapacity bytes.
bool FitsNameBuffer(const char* text) {
    return !text || strnlen(text, PackNameCapacity) < std::size_t(PackNameCapacity);
}

void CopyName(char* out, const char* text) {
    std::size_t n = text ? std::strlen(text) : 0;
    std::memcpy(out, text ? text : "", n);
    out[n] = 0;
}

void PointResolverAt(MediaPackResolver* resolver, const EngineString& pack) {
    if (!resolver)
        return;
    resolver->Enabled = 1;
    DropResolverResult(resolver);
    resolver->PackNameTooLong = !FitsNameBuffer(pack.c_str());
    CopyName(resolver->PackName, resolver->PackNameTooLong ? "" : pack.c_str());
}

void DestroyResolver(MediaPackResolver*& resolver) {
    if (!resolver)
        return;
    DropResolverResult(resolver);
    delete resolver;
    resolver = nullptr;
}

// What a search of the pack ends in: found (the decoded entry in codec), or
// one of the failure rows.
enum class PackOutcome { Found, PackUnusable, NotFound };

PackOutcome DecodeFromPack(MediaPackResolver* resolver, const char* name, PackCodecState& codec,
                           PackEntryRecord* entry) {
    FileStream pack;
    if (!OpenStreamForRead(pack, resolver->PackName))
        return PackOutcome::PackUnusable;
    switch (FindPackEntry(pack, FinalNameComponent(name), entry)) {
    case PackSearch::NotAPack:
        return PackOutcome::PackUnusable;
    case PackSearch::NotFound:
        return PackOutcome::NotFound;
    case PackSearch::Found:
        break;
    }
    uint8_t* stored = nullptr;
    bool read = ReadPackEntryData(pack, *entry, &stored);
    CloseStream(pack);
    if (!read)
        return PackOutcome::NotFound;
    bool decoded = DecodePackEntry(codec, stored, entry->StoredSize);
    ReleaseBlock(stored);
    return decoded ? PackOutcome::Found : PackOutcome::NotFound;
}

// Memory mode: the resolver takes the block and hands out its name.
int32_t HandOutBlock(MediaPackResolver* resolver, PackCodecState& codec, char* result) {
    uint32_t size = static_cast<uint32_t>(codec.OutputLength);
    if (!RegisterMemoryBlock(codec.Output, size)) {
        ResetPackCodec(codec);
        result[0] = 0;
        return 0;
    }
    resolver->CachedData = codec.Output;
    codec.Output = nullptr;
    codec.OutputLength = 0;
    FormatMemoryFileName(result, PackNameCapacity, resolver->CachedData, size);
    return 1;
}

// Temporary-file mode: the entry is written to its PackTempFile.
int32_t HandOutTempFile(MediaPackResolver* resolver, PackCodecState& codec,
                        const PackEntryRecord& entry, char* result) {
    std::string path = PackTempFileName(entry.Name, entry.DataOffset, entry.StoredSize);
    if (!FitsNameBuffer(path.c_str())) {
        ResetPackCodec(codec);
        result[0] = 0;
        return 0;
    }
    bool written = WritePackTempFile(path, codec.Output, codec.OutputLength);
    ResetPackCodec(codec);
    if (!written)
        return 0;
    CopyName(resolver->ExtractedPath, path.c_str());
    CopyName(result, path.c_str());
    return 1;
}
} // namespace

void DropResolverResult(MediaPackResolver* resolver) {
    if (!resolver)
        return;
    if (resolver->CachedData) {
        UnregisterMemoryBlock(resolver->CachedData);
        ReleaseBlock(resolver->CachedData);
        resolver->CachedData = nullptr;
    }
    if (resolver->ExtractedPath[0]) {
        RemovePathNoFollow(resolver->ExtractedPath);
        resolver->ExtractedPath[0] = 0;
    }
}

void CreateMediaResolvers(const char* packPath) {
    DestroyMediaResolvers();
    MediaResolver = new (std::nothrow) MediaPackResolver();
    VideoResolver = new (std::nothrow) MediaPackResolver();
    EngineString pack(packPath);
    SetMediaPacks(pack, pack);
}

void DestroyMediaResolvers() {
    DestroyResolver(VideoResolver);
    DestroyResolver(MediaResolver);
}

void SetMediaPacks(const EngineString& mediaPack, const EngineString& videoPack) {
    PointResolverAt(MediaResolver, mediaPack);
    PointResolverAt(VideoResolver, videoPack);
}

int32_t ResolveMediaFile(MediaPackResolver* resolver, const char* name, char* result,
                         uint8_t memoryMode) {
    // The request is copied first: it may lie in result or in the resolver's
    // own fields, which the steps below overwrite.
    char request[PackNameCapacity];
    bool usable = name && *name && FitsNameBuffer(name);
    CopyName(request, usable ? name : "");
    name = request;
    char scratch[PackNameCapacity];
    if (!result)
        result = scratch;
    result[0] = 0;
    DropResolverResult(resolver);
    if (!resolver || !usable)
        return 0;

    CopyName(result, name);
    if (IsExistingFile(name))
        return 1;
    if (!resolver->Enabled)
        return 0;
    if (resolver->PackNameTooLong) {
        result[0] = 0;
        return 0;
    }
    if (!resolver->PackName[0]) {
        resolver->Enabled = 0;
        return 0;
    }

    PackCodecState codec;
    PackEntryRecord entry;
    switch (DecodeFromPack(resolver, name, codec, &entry)) {
    case PackOutcome::PackUnusable:
        resolver->Enabled = 0;
        return 0;
    case PackOutcome::NotFound:
        ResetPackCodec(codec);
        result[0] = 0;
        return 0;
    case PackOutcome::Found:
        break;
    }
    return memoryMode ? HandOutBlock(resolver, codec, result)
                      : HandOutTempFile(resolver, codec, entry, result);
}
