// Writes the seed corpora of the image fuzz targets: small PNG, BMP and
// JPEG files of every kind the decoders take, and small font images.
// Usage: make_image_seeds <decode corpus folder> <font corpus folder>
#include "image_writers.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
// A test pattern: a diagonal gradient with a key-coloured (255, 0, 128) square.
std::vector<uint8_t> Pattern(int w, int h, int channels) {
    std::vector<uint8_t> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // At 12 x 10 the square covers x 3 to 5 and y 2 to 4.
            bool key = x >= w / 4 && x < w / 2 && y >= h / 4 && y < h / 2;
            // The fourth value is zero in the left eighth of the image and 255 elsewhere; below 8
            // pixels of width that strip vanishes. It serves as alpha in PNG and as the fourth ink
            // in the CMYK JPEG.
            uint8_t rgba[4] = {uint8_t(key ? 255 : x * 255 / w), uint8_t(key ? 0 : y * 255 / h),
                               uint8_t(key ? 128 : (x + y) * 127 / (w + h)),
                               uint8_t(x < w / 8 ? 0 : 255)};
            for (int c = 0; c < channels; ++c)
                p.push_back(channels == 1 ? rgba[0] : rgba[c]);
        }
    return p;
}

// A font image: w x h, cells of 16 x 8 or 16 x 16, each cell inked over a
// column range that depends on the glyph.
std::vector<uint8_t> FontPattern(int w, int h, int channels) {
    // A wide or square image is laid out as 128 glyphs in 8 rows, a tall one as 256 in 16. At 64 x
    // 32 a cell is 4 x 4 pixels.
    int rows = w >= h ? 8 : 16, cw = w / 16, ch = h / rows;
    std::vector<uint8_t> p(size_t(w) * size_t(h) * size_t(channels), 0);
    for (int g = 0; g < 16 * rows; ++g) {
        // An image narrower than 16 pixels has cells of width zero; leaving here keeps g % cw
        // below from dividing by zero.
        if (g % 7 == 3 || cw == 0)
            continue; // some empty cells
        // In cells 4 wide, glyph 5 inks column 1 alone, and glyph 9 starts at 1 and is cut at
        // column 3.
        int left = g % cw, right = std::min(cw - 1, left + g % 5);
        // The top and bottom row of a cell stay clear, so a cell less than 3 rows high gets no
        // ink.
        for (int y = (g / 16) * ch + 1; y < (g / 16 + 1) * ch - 1; ++y)
            for (int x = (g % 16) * cw + left; x <= (g % 16) * cw + right; ++x)
                for (int c = 0; c < channels; ++c)
                    p[(size_t(y) * size_t(w) + size_t(x)) * size_t(channels) + size_t(c)] = 255;
    }
    return p;
}

// rows must already be packed for the given colour type and depth; EncodePng checks only that
// there are enough bytes.
PngSpec Png(int w, int h, int colorType, int depth, std::vector<uint8_t> rows) {
    PngSpec s;
    s.Width = w, s.Height = h, s.ColorType = colorType, s.BitDepth = depth;
    s.Rows = std::move(rows);
    return s;
}

BmpSpec Bmp(int w, int h, int bpp, std::vector<uint8_t> pixels) {
    BmpSpec s;
    s.Width = w, s.Height = h, s.BitsPerPixel = bpp;
    s.Pixels = std::move(pixels);
    return s;
}

// The i / w term shifts the sequence by one more on each row. The modulo keeps every index below 1
// << bpp, as EncodeBmp's bit packing requires.
std::vector<uint8_t> Indices(int w, int h, int bpp) {
    std::vector<uint8_t> p;
    for (int i = 0; i < w * h; ++i)
        p.push_back(uint8_t((i * 7 + i / w) % (1 << bpp)));
    return p;
}

std::vector<std::array<uint8_t, 3>> Palette(int n) {
    std::vector<std::array<uint8_t, 3>> p;
    // The casts wrap modulo 256, so large palettes stay valid: entry 7 has red 259 - 256 = 3.
    for (int i = 0; i < n; ++i)
        p.push_back({uint8_t(i * 37), uint8_t(255 - i * 11), uint8_t(i == 1 ? 128 : i * 5)});
    return p;
}

bool Write(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes) {
    // Empty bytes mean that the encoder failed; they are reported like a failed write, and no
    // empty seed is left behind.
    if (bytes.empty() || !WriteBytesToFile(folder + "/" + name, bytes)) {
        std::fprintf(stderr, "make_image_seeds: cannot write %s/%s\n", folder.c_str(), name);
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_image_seeds <decode corpus> <font corpus>\n");
        return 2;
    }
    const std::string decode = argv[1], font = argv[2];
    bool ok = true;

    // &= does not short-circuit, so one failure does not stop the remaining seeds from being
    // written; it only turns the exit code to 1.
    ok &= Write(decode, "rgb.png", EncodePng(Png(12, 10, 2, 8, Pattern(12, 10, 3))));
    ok &= Write(decode, "rgba.png", EncodePng(Png(12, 10, 6, 8, Pattern(12, 10, 4))));
    ok &= Write(decode, "grey.png", EncodePng(Png(12, 10, 0, 8, Pattern(12, 10, 1))));
    // 12 pixels at 2 bits are 3 bytes a row, 30 for 10 rows. 0x1B is 00 01 10 11 in binary, so
    // each byte shows all four grey levels.
    PngSpec grey2 = Png(12, 10, 0, 2, std::vector<uint8_t>(30, 0x1B));
    ok &= Write(decode, "grey_2bit.png", EncodePng(grey2));
    std::vector<uint8_t> wide;
    // Each sample becomes two bytes, high byte first. The low byte differs from the high one, so a
    // decoder that mixes them up gives another picture.
    for (uint8_t b : Pattern(6, 5, 3))
        wide.push_back(b), wide.push_back(uint8_t(b ^ 0x5A));
    ok &= Write(decode, "rgb_16bit.png", EncodePng(Png(6, 5, 2, 16, wide)));
    // 6 bytes a row for 10 rows; 0x21 alternates the indices 2 and 1.
    PngSpec palette = Png(12, 10, 3, 4, std::vector<uint8_t>(60, 0x21));
    palette.Palette = Palette(16);
    ok &= Write(decode, "palette.png", EncodePng(palette));
    // Index 1 becomes half transparent and index 2 stays opaque, so both kinds occur in the
    // pixels. Entries 3 to 15 have no alpha value and count as opaque.
    palette.PaletteAlpha = {0, 128, 255};
    ok &= Write(decode, "palette_trns.png", EncodePng(palette));
    PngSpec interlaced = Png(12, 10, 2, 8, Pattern(12, 10, 3));
    interlaced.Interlaced = true;
    ok &= Write(decode, "rgb_interlaced.png", EncodePng(interlaced));
    PngSpec keyed = Png(12, 10, 2, 8, Pattern(12, 10, 3));
    keyed.HasTransparentColor = true;
    // Together with the green value left at 0 this is (255, 0, 128), the colour of Pattern's
    // square.
    keyed.TransparentColor[0] = 255, keyed.TransparentColor[2] = 128;
    ok &= Write(decode, "rgb_trns.png", EncodePng(keyed));

    ok &= Write(decode, "rgb24.bmp", EncodeBmp(Bmp(7, 5, 24, Pattern(7, 5, 3))));
    BmpSpec topDown = Bmp(7, 5, 24, Pattern(7, 5, 3));
    topDown.TopDown = true;
    ok &= Write(decode, "rgb24_topdown.bmp", EncodeBmp(topDown));
    ok &= Write(decode, "rgb32.bmp", EncodeBmp(Bmp(7, 5, 32, Pattern(7, 5, 3))));
    BmpSpec fields = Bmp(7, 5, 32, Pattern(7, 5, 3));
    fields.BitFields = true;
    fields.InfoHeaderBytes = 124;
    ok &= Write(decode, "rgb32_bitfields_v5.bmp", EncodeBmp(fields));
    // A width of 9 leaves a partly used last byte at 1 and 4 bits, besides the row padding.
    for (int bpp : {1, 4, 8}) {
        BmpSpec indexed = Bmp(9, 5, bpp, Indices(9, 5, bpp));
        indexed.Palette = Palette(1 << bpp);
        std::string name = "indexed" + std::to_string(bpp) + ".bmp";
        ok &= Write(decode, name.c_str(), EncodeBmp(indexed));
    }
    BmpSpec core = Bmp(9, 5, 8, Indices(9, 5, 8));
    core.InfoHeaderBytes = 12;
    core.Palette = Palette(256);
    ok &= Write(decode, "indexed8_os2.bmp", EncodeBmp(core));

    ok &= Write(decode, "grey.jpg", EncodeJpeg(16, 8, 1, Pattern(16, 8, 1)));
    ok &= Write(decode, "rgb.jpg", EncodeJpeg(16, 8, 3, Pattern(16, 8, 3)));
    ok &= Write(decode, "cmyk.jpg", EncodeJpeg(16, 8, 4, Pattern(16, 8, 4)));
    ok &= Write(decode, "rgb_progressive.jpg", EncodeJpeg(16, 8, 3, Pattern(16, 8, 3), 90, true));

    ok &= Write(font, "font128.png", EncodePng(Png(64, 32, 6, 8, FontPattern(64, 32, 4))));
    ok &= Write(font, "font256.png", EncodePng(Png(32, 64, 6, 8, FontPattern(32, 64, 4))));
    ok &= Write(font, "font128_rgb.png", EncodePng(Png(48, 24, 2, 8, FontPattern(48, 24, 3))));
    ok &= Write(font, "font128_grey.png", EncodePng(Png(32, 16, 0, 8, FontPattern(32, 16, 1))));
    // 8 pixels cannot hold 16 columns, so the cell width is zero and the image stays fully
    // transparent.
    ok &= Write(font, "font_narrow.png", EncodePng(Png(8, 8, 6, 8, FontPattern(8, 8, 4))));
    ok &= Write(font, "font128.bmp", EncodeBmp(Bmp(32, 16, 24, FontPattern(32, 16, 3))));
    return ok ? 0 : 1;
}
