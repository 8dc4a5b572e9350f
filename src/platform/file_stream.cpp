// Buffered FileStream over a file descriptor or a registered memory block.
#include "platform/file_stream.h"

#include "platform/files.h"
#include "platform/memory_file_name.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uint32_t StreamBufferSize = 64 * 1024;

// Reads up to n file bytes at offset into out; returns how many came (fewer
// only at the end of the file or on a read error).
uint32_t ReadAt(int fd, uint8_t* out, uint32_t n, uint32_t offset) {
    uint32_t got = 0;
    while (got < n) {
        ssize_t r = pread(fd, out + got, n - got, off_t(offset) + got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += static_cast<uint32_t>(r);
    }
    return got;
}

// Fills the buffer with the file bytes at the current position.
bool FillBuffer(FileStream& s) {
    uint32_t want = std::min(StreamBufferSize, s.Size - s.Position);
    s.BufferStart = s.Position;
    s.BufferFill = ReadAt(s.Handle, s.Buffer, want, s.Position);
    return s.BufferFill > 0;
}
} // namespace

FileStream::~FileStream() {
    CloseStream(*this);
}

bool OpenStreamForRead(FileStream& stream, const char* name) {
    CloseStream(stream);
    if (!name || !*name)
        return false;
    if (IsMemoryFileName(name)) {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        if (!LookupMemoryFileName(name, &data, &size))
            return false;
        stream.Block = data;
        stream.Size = size;
        return true;
    }
    // O_NONBLOCK: a FIFO or device at the path must not block the open; it is
    // refused below, and has no effect on the regular files that pass.
    int fd = open(ToSystemPath(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size >= int64_t(UINT32_MAX)) {
        close(fd);
        return false;
    }
    stream.Buffer = static_cast<uint8_t*>(std::malloc(StreamBufferSize));
    if (!stream.Buffer) {
        close(fd);
        return false;
    }
    stream.Handle = fd;
    stream.Size = static_cast<uint32_t>(st.st_size);
    return true;
}

bool IsStreamOpen(const FileStream& stream) {
    return stream.Handle >= 0 || stream.Block;
}
bool IsMemoryStream(const FileStream& stream) {
    return stream.Block != nullptr;
}

int32_t ReadStreamAvailable(FileStream& stream, void* buffer, int32_t n) {
    if (n <= 0 || !IsStreamOpen(stream) || stream.Position >= stream.Size)
        return 0;
    uint32_t want = std::min(static_cast<uint32_t>(n), stream.Size - stream.Position);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (stream.Block) {
        std::memcpy(out, stream.Block + stream.Position, want);
        stream.Position += want;
        return static_cast<int32_t>(want);
    }
    uint32_t done = 0;
    while (done < want) {
        uint32_t inBuffer = stream.Position - stream.BufferStart;
        if (stream.Position < stream.BufferStart || inBuffer >= stream.BufferFill) {
            // A long read goes straight into the caller's buffer.
            if (want - done >= StreamBufferSize) {
                uint32_t got = ReadAt(stream.Handle, out + done, want - done, stream.Position);
                done += got;
                stream.Position += got;
                break;
            }
            if (!FillBuffer(stream))
                break;
            inBuffer = 0;
        }
        uint32_t take = std::min(want - done, stream.BufferFill - inBuffer);
        std::memcpy(out + done, stream.Buffer + inBuffer, take);
        done += take;
        stream.Position += take;
    }
    // The file ended early (cut short since it was opened) or cannot be read
    // on: its input ends here, so a reader waiting for the end sees it.
    if (done < want)
        stream.Size = stream.Position;
    return static_cast<int32_t>(done);
}

bool ReadStreamBytes(FileStream& stream, void* buffer, int32_t n) {
    if (!IsStreamOpen(stream) || n < 0)
        return false;
    int32_t got = ReadStreamAvailable(stream, buffer, n);
    return stream.Block ? true : got == n;
}

bool ReadStreamInt32(FileStream& stream, int32_t* destination) {
    return ReadStreamBytes(stream, destination, 4);
}

bool SeekStream(FileStream& stream, int64_t position) {
    if (!IsStreamOpen(stream) || position < 0 || position > stream.Size)
        return false;
    stream.Position = static_cast<uint32_t>(position);
    return true;
}

void CloseStream(FileStream& stream) {
    if (stream.Handle >= 0)
        close(stream.Handle);
    std::free(stream.Buffer);
    stream.Handle = -1;
    stream.Block = nullptr;
    stream.Buffer = nullptr;
    stream.Size = stream.Position = stream.BufferStart = stream.BufferFill = 0;
}
