// FileStream: sequential reading of a disk file or of a MemoryFileName block.
//
// End of input differs between the two, as the readers above rely on:
//  - disk file: ReadStreamBytes returns true only when all bytes came;
//  - memory block: it copies what is left (possibly nothing) and returns
//    true, so a reader that must see the end compares Position with Size.
// Disk reads go through a 64 KiB buffer inside the stream, so a reader that
// takes one byte per call costs no system call per byte; a read of a whole
// buffer or more goes straight into the caller's memory.
//  [X] disk files and registered memory blocks, seeking within the input
//  [ ] no writing; files of 4 GiB or more do not open
#pragma once
#include <cstdint>

struct FileStream {
    int Handle = -1;                // disk file descriptor, -1 when none
    const uint8_t* Block = nullptr; // memory block, null for a disk file
    uint32_t Size = 0;
    uint32_t Position = 0;

    uint8_t* Buffer = nullptr; // disk read buffer
    uint32_t BufferStart = 0;  // file offset of Buffer[0]
    uint32_t BufferFill = 0;   // valid bytes in Buffer

    FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    ~FileStream();
};

// Opens name: a MemoryFileName opens the live block it names; a path opens an
// existing regular file for reading (a folder, FIFO or device is refused
// without blocking). Closes what the stream held first.
bool OpenStreamForRead(FileStream& stream, const char* name);
bool IsStreamOpen(const FileStream& stream);
bool IsMemoryStream(const FileStream& stream);

// Copies up to n bytes and advances; see the end-of-input rule above. A
// negative n reads nothing and returns false on both kinds.
bool ReadStreamBytes(FileStream& stream, void* buffer, int32_t n);
// Four raw bytes, read like ReadStreamBytes.
bool ReadStreamInt32(FileStream& stream, int32_t* destination);
// Copies up to n bytes and returns how many came (both kinds alike). A disk
// file that yields less than its size at opening (cut short meanwhile, or a
// read error) ends there: Size becomes the position reached.
int32_t ReadStreamAvailable(FileStream& stream, void* buffer, int32_t n);
// Moves to an absolute position from 0 to Size; false (position unchanged)
// outside that range.
bool SeekStream(FileStream& stream, int64_t position);

// Closing a closed stream does nothing.
void CloseStream(FileStream& stream);
