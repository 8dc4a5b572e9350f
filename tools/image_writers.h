// Writers of small PNG, BMP and JPEG files, byte for byte under the
// caller's control, for the images the tests, the fuzz seed corpora and
// the benchmarks make for themselves (libpng and libjpeg for PNG and JPEG,
// the BMP layout written here).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PngSpec {
    int Width = 0;
    int Height = 0;
    int ColorType = 2; // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int BitDepth = 8;
    // Rows top first, packed as the PNG format stores them (16-bit samples
    // big-endian, samples under 8 bits packed from the high bit).
    std::vector<uint8_t> Rows;
    std::vector<std::array<uint8_t, 3>> Palette;
    std::vector<uint8_t> PaletteAlpha; // tRNS for palette images
    bool HasTransparentColor = false;  // tRNS for grey or RGB images
    uint16_t TransparentColor[3] = {0, 0, 0};
    bool Interlaced = false;
};

// Empty on failure, also when Rows holds less than the header asks for.
std::vector<uint8_t> EncodePng(const PngSpec& spec);

// 8-bit RGB or RGBA (channels 3 or 4) pixels, top row first.
std::vector<uint8_t> EncodePngPixels(int width, int height, int channels,
                                     const std::vector<uint8_t>& pixels);

struct BmpSpec {
    int Width = 0;
    int Height = 0; // positive; TopDown stores a negative height
    bool TopDown = false;
    int BitsPerPixel = 24;    // 1, 4, 8, 16, 24, 32
    int InfoHeaderBytes = 40; // 12, 40, 108, 124
    uint32_t Compression = 0; // written as given
    bool BitFields = false;   // 32-bit: write R, G, B masks
    uint32_t Masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    // <= 8 bits: one palette index per pixel; otherwise R, G, B per pixel.
    // Top row first.
    std::vector<uint8_t> Pixels;
    std::vector<std::array<uint8_t, 3>> Palette; // R, G, B
};

std::vector<uint8_t> EncodeBmp(const BmpSpec& spec);

// components 1, 3 or 4 (4 written as CMYK), samples top row first.
std::vector<uint8_t> EncodeJpeg(int width, int height, int components,
                                const std::vector<uint8_t>& samples, int quality = 95,
                                bool progressive = false);

// False when the file cannot be created or written in full; a partly
// written file is removed.
bool WriteBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes);
