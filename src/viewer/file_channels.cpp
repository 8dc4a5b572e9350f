// The file-channel table over FileStream, resolved through the media pack.
#include "viewer/file_channels.h"

#include "packs/media_pack.h"
#include "platform/error_log.h"
#include "platform/file_stream.h"
#include "platform/memory.h"
#include "platform/memory_file_name.h"
#include "platform/program_end.h"
#include "platform/run_status.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
// One slot of the table. OwnCopy is non-null only for a channel that reads a pack entry, and the
// block has to outlive Stream, which was opened under a name formed from the block's address and
// size.
struct FileChannel {
    FileStream Stream;
    uint8_t* OwnCopy = nullptr; // a pack entry copied for this channel
};

// No slot carries an in-use flag: a channel is free exactly when its stream is not open.
FileChannel Channels[FileChannelCount];

bool InTable(int32_t channel) {
    return channel >= 0 && channel < FileChannelCount;
}

// The stream goes first, while the block it may be reading still exists. Opening and the final
// clean-up also run this on slots that hold nothing, so CloseStream has to accept a stream that is
// not open.
void CloseChannel(FileChannel& c) {
    CloseStream(c.Stream);
    if (c.OwnCopy) {
        UnregisterMemoryBlock(c.OwnCopy);
        ReleaseBlock(c.OwnCopy);
        c.OwnCopy = nullptr;
    }
}

// Opens what the resolver handed out; a memory block is copied first and the
// channel reads its copy.
bool OpenResolved(FileChannel& c, const char* resolved) {
    if (!IsMemoryFileName(resolved))
        return OpenStreamForRead(c.Stream, resolved);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!LookupMemoryFileName(resolved, &data, &size))
        return false;
    auto* copy = static_cast<uint8_t*>(AllocateZeroed(size, 1));
    if (!copy)
        return false;
    if (size > 0)
        std::memcpy(copy, data, size);
    // The copy is not yet in c.OwnCopy here, so a refused registration must release it directly;
    // CloseChannel would not find it.
    if (!RegisterMemoryBlock(copy, size)) {
        ReleaseBlock(copy);
        return false;
    }
    char name[MemoryFileNameLength + 1];
    FormatMemoryFileName(name, sizeof name, copy, size);
    // Ownership passes to the channel before the open, so that CloseChannel undoes registration
    // and block together when the open fails.
    c.OwnCopy = copy;
    if (OpenStreamForRead(c.Stream, name))
        return true;
    CloseChannel(c);
    return false;
}
} // namespace

// Nothing is reserved: two calls with no open between them give the same channel. A caller may
// pass the -1 straight on, as LoadElevationGrid does, because OpenChannelOnFile refuses it.
int32_t FindFreeFileChannel() {
    for (int32_t k = 0; k < FileChannelCount; ++k)
        if (!IsStreamOpen(Channels[k].Stream))
            return k;
    return -1;
}

bool IsChannelOpen(int32_t channel) {
    return InTable(channel) && IsStreamOpen(Channels[channel].Stream);
}

bool OpenChannelOnFile(int32_t channel, const EngineString& name, int32_t mode) {
    if (!InTable(channel)) {
        SetRunTimeError(StatusOutOfMemory);
        return false;
    }
    FileChannel& c = Channels[channel];
    // Closing comes before the mode and name tests, so a refused call also leaves the channel
    // closed.
    CloseChannel(c);
    if (mode != 1) {
        static bool logged = false;
        if (!logged)
            AppendErrorLogFormat("File channels: mode %d is not offered, only reading (1)\n",
                                 static_cast<int>(mode));
        logged = true;
        SetRunTimeError(StatusNoSuchFile);
        return false;
    }
    char resolved[PackNameCapacity] = {};
    bool found;
    if (MediaResolver) {
        found = ResolveMediaFile(MediaResolver, name.c_str(), resolved, 1) == 1;
    } else {
        // A name too long for the buffer is not found, as the resolver has it:
        // cut short, it could name another file.
        std::size_t length = std::strlen(name.c_str());
        // Strictly less, because the copy below takes length + 1 bytes with the terminating zero.
        found = length < sizeof resolved;
        if (found)
            std::memcpy(resolved, name.c_str(), length + 1);
    }
    if (!found || !OpenResolved(c, resolved)) {
        SetRunTimeError(StatusNoSuchFile);
        return false;
    }
    return true;
}

bool IsChannelAtEnd(int32_t channel) {
    if (!IsChannelOpen(channel))
        return true;
    const FileStream& s = Channels[channel].Stream;
    // A file ending in "\n" has no extra empty line: once "a\n" is read, Position has reached
    // Size.
    return s.Position >= s.Size;
}

bool ReadChannelLine(int32_t channel, EngineString& line) {
    AssignText(line, "");
    if (IsChannelAtEnd(channel)) {
        EndProgramOnError(StatusNoSuchFile);
        return false;
    }
    FileStream& s = Channels[channel].Stream;
    char chunk[256];
    int32_t used = 0;
    char byte;
    // Bytes gather in chunk so the line grows 256 at a time. A last line without "\n" ends when
    // the read delivers no byte.
    while (ReadStreamAvailable(s, &byte, 1) == 1 && byte != '\n') {
        chunk[used++] = byte;
        if (used == int32_t(sizeof chunk)) {
            AppendBytes(line, chunk, used);
            used = 0;
        }
    }
    AppendBytes(line, chunk, used);
    // Tested on the assembled line, since the "\r" may have been the last byte of a chunk already
    // appended. One "\r" at most is removed.
    if (line.Length > 0 && line.Text[line.Length - 1] == '\r') {
        line.Length -= 1;
        line.Text[line.Length] = 0;
    }
    return true;
}

void ReleaseFileChannel(int32_t channel) {
    if (!InTable(channel)) {
        SetRunTimeError(StatusOutOfMemory);
        return;
    }
    CloseChannel(Channels[channel]);
    // This wipes any earlier status, so a caller that reports a failure must set it after the
    // release, as LoadElevationGrid does.
    ClearRunTimeError();
}

void CloseAllFileChannels() {
    for (FileChannel& c : Channels)
        CloseChannel(c);
}

// With "," the text "1,,2" gives "1", "", "2" under flag 0 and "1", "2" under flag 1. The text
// after the last separator counts too, so "1,2," has three parts under flag 0.
int32_t SplitText(const EngineString& text, GrowArray<EngineString>& parts, const char* separator,
                  int32_t flag) {
    parts.Empty();
    std::size_t sepLength = separator ? std::strlen(separator) : 0;
    const char* start = text.c_str();
    const char* end = start + text.Length;
    auto add = [&](const char* from, const char* to) {
        if (to == from && flag != 0)
            return;
        EngineString part;
        AppendBytes(part, from, static_cast<int32_t>(to - from));
        parts.Append(part);
    };
    if (sepLength == 0) {
        add(start, end);
        return parts.Count;
    }
    const char* p = start;
    while (true) {
        const char* hit = static_cast<const char*>(
            memmem(p, static_cast<std::size_t>(end - p), separator, sepLength));
        if (!hit) {
            add(p, end);
            break;
        }
        add(p, hit);
        p = hit + sepLength;
    }
    return parts.Count;
}

double ConvertStringToReal(const EngineString& text) {
    return std::strtod(text.c_str(), nullptr);
}

// strtoll itself stops at the limits of long long, so even an overlong digit string reaches the
// tests below with the right sign. "12.7" gives 12.
int32_t ConvertStringToInt(const EngineString& text) {
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}
