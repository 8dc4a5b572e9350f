// The PNG reading glue over libpng: one reader at a time, fed from a disk
// file or a MemoryFileName block through a read function that never reads
// past the input. libpng's errors end the read with false; nothing is
// printed. Headers are held to the decoders' size limits and to what the
// input can hold (deflate expands at most 1032-fold) before any allocation.
//  [X] 8-bit grey, RGB and RGBA results: palette, low-bit grey and
//      transparency expanded, 16-bit samples stripped
//  [ ] grey with alpha (or grey with a transparency chunk) is refused
#pragma once
#include <cstdint>

struct PngFileInfo {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t RowBytes = 0;
    int32_t Channels = 0; // 1 grey, 3 RGB, 4 RGBA
};

// Releases any reader left open, opens the file or block, checks that bytes
// 2 to 4 read "PNG" (libpng checks the rest of the signature) and reads the
// header with the expansions set. False when the file cannot be opened, is
// not a PNG, is damaged or does not decode to 8-bit grey, RGB or RGBA.
bool OpenPngFile(const char* fileName, PngFileInfo* info);

// Points rowPointers[i] at buffer + i x RowBytes for every row and reads
// the whole image, top row first. False when libpng reports an error.
bool ReadPngRows(uint8_t* buffer, uint8_t** rowPointers);

// Frees the reader and closes the file or block (nothing open: nothing).
void EndPngRead();
