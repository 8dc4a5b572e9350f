// The image decoders (PNG, BMP, JPEG) that fill an RgbaImage from a path
// or a MemoryFileName, the colour-key test, and the two pixel passes a
// loader may run over a decoded image (bleeding and the normal map).
// Each decoder takes an empty image and leaves it empty when it fails, so
// the next decoder can be tried on the same record.
#pragma once
#include "images/rgba_image.h"

#include <cstdint>

// True when key is not -1 and r | g << 8 | b << 16 equals it (a key with
// any of bits 24 to 31 set matches nothing).
inline bool ColorKeyMatches(int32_t key, uint8_t r, uint8_t g, uint8_t b) {
    return key != -1 && (static_cast<int32_t>(r) | g << 8 | b << 16) == key;
}

// PNG: grey -> (g, g, g, 255) unkeyed; RGB -> (r, g, b, 255), or (0, 0, 0, 0)
// where the key matches; RGBA copied unkeyed. HasOwnAlpha is 0 unless the
// decoded form is RGBA.
bool ReadPngImage(RgbaImage& image, const char* fileName, int32_t key);

// BMP (uncompressed 1, 4, 8, 24 and 32 bits, bottom-up or top-down): every
// pixel opaque except those matching the key, which become (0, 0, 0, 0);
// HasOwnAlpha stays 1. Refuses anything that does not start with "BM" at once.
bool ReadBmpImage(RgbaImage& image, const char* fileName, int32_t key);

// JPEG of 1, 3 or 4 channels: grey g -> (g, g, g, 255), RGB -> (r, g, b, 255),
// four channels copied; no key. HasOwnAlpha is 0 unless the file has 4
// channels.
bool ReadJpegImage(RgbaImage& image, const char* fileName);

// Gives every pixel with alpha 0 the rounded-down average colour of its
// neighbours that have alpha and lie in columns 1 to Width - 2 and rows 1
// to Height - 2; with none, (0, 0, 0). Alpha stays 0.
void BleedTransparentPixels(RgbaImage& image);

// Replaces the pixels by a normal map of the same size: the surface heights
// are the pixels' brightness, the normal's x, y, z are stored in R, G, B as
// 128 + 127 x component, alpha is kept. Rows are taken as they lie in the
// block (a texture's first row at v = 0) and neighbours wrap around, as a
// repeating texture does. False, image unchanged, when no second block can
// be had.
bool MakeNormalMap(RgbaImage& image);
