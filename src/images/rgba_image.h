// RgbaImage: a decoded image of 4-byte R, G, B, A pixels, top row first,
// with its two operations, and the limits every decoder holds an image
// header to before anything is allocated.
//  [X] resize (zeroed, block reused when large enough), release
//  [ ] no copying: an image is filled by one decoder and released by its loader
#pragma once
#include <cstdint>

struct RgbaImage {
    uint8_t HasOwnAlpha = 1; // 0: the file carried no alpha (grey or RGB)
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t* Pixels = nullptr; // Width x Height x 4 bytes
    int32_t Capacity = 0;      // bytes allocated for Pixels

    RgbaImage() = default;
    RgbaImage(const RgbaImage&) = delete;
    RgbaImage& operator=(const RgbaImage&) = delete;
    ~RgbaImage();
};

// Largest width or height a decoder accepts: a sprite record holds sizes as
// int16, and no GL texture is larger.
constexpr int32_t MaxImageSide = 16384;

// True when a width x height image fits the decoders' limits: both sides 1
// to MaxImageSide and the pixel block within int32.
bool IsAcceptableImageSize(int64_t width, int64_t height);

// n = width x height x 4. A block shorter than n is replaced by a new one
// (HasOwnAlpha then 1); then the sizes are set and the first n bytes zeroed.
// False, with the image empty, when n does not fit an int32 or the block
// cannot be had (or a size is negative).
bool ResizeRgbaImage(RgbaImage& image, int32_t width, int32_t height);

// Empty again: no block, sizes 0, HasOwnAlpha 1.
void ReleaseRgbaImage(RgbaImage& image);

// The pixel (x, y), which must lie inside the image.
inline uint8_t* PixelAt(const RgbaImage& image, int32_t x, int32_t y) {
    return image.Pixels + (static_cast<int64_t>(y) * image.Width + x) * 4;
}
