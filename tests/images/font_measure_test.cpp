// Font images cut into cells and measured glyph by glyph (images made here,
// some decoded from PNG files), and the built-in font's image.
#include "image_test_support.h"
#include "images/fonts.h"
#include "images/image_decoders.h"

#include <png.h>

namespace {
// A transparent font image with ink painted into cells.
class FontImage {
  public:
    FontImage(int w, int h) {
        EXPECT_TRUE(ResizeRgbaImage(Image, w, h));
        Rows = w >= h ? 8 : 16;
        CellW = w / 16;
        CellH = h / Rows;
    }
    // Inks columns first..last of glyph g's cell, in its middle row.
    FontImage& Ink(int g, int first, int last, Rgba colour = {255, 255, 255, 255}) {
        for (int i = first; i <= last; ++i)
            SetPixel(Image, (g % 16) * CellW + i, (g / 16) * CellH + CellH / 2, colour);
        return *this;
    }
    FontSlot Measure() {
        FontSlot row;
        EXPECT_TRUE(MeasureFontGlyphs(Image, row));
        return row;
    }
    RgbaImage Image;
    int Rows, CellW, CellH;
};

void ExpectGlyph(const GlyphRecord& r, int inkLeft, int advance, float u0, float u1) {
    EXPECT_EQ(r.InkLeft, inkLeft);
    EXPECT_EQ(r.Advance, advance);
    EXPECT_FLOAT_EQ(r.U0, u0);
    EXPECT_FLOAT_EQ(r.U1, u1);
}

bool SameGlyph(const GlyphRecord& a, const GlyphRecord& b) {
    return a.InkLeft == b.InkLeft && a.Advance == b.Advance && a.U0 == b.U0 && a.U1 == b.U1;
}

TEST(FontMeasureTest, InkSpacingAndEmptyCellsIn256x128) {
    // 128 glyphs, cells 16 x 16, TexW 256.
    FontSlot row = FontImage(256, 128)
                       .Ink(3, 2, 9)                // column 3, ink over cell columns 2..9
                       .Ink(21, 5, 15)              // ink reaching the cell's last column
                       .Ink(22, 0, 0, {0, 0, 0, 1}) // any alpha counts
                       .Measure();
    ExpectGlyph(row.Glyphs[3], 2, 9, 50.0f / 256, 59.0f / 256);
    ExpectGlyph(row.Glyphs[21], 5, 11, (5 * 16 + 5) / 256.0f, (5 * 16 + 16) / 256.0f);
    ExpectGlyph(row.Glyphs[22], 0, 2, 6 * 16 / 256.0f, (6 * 16 + 2) / 256.0f);
    ExpectGlyph(row.Glyphs[4], 0, 16, 64.0f / 256, 64.0f / 256); // empty
    ExpectGlyph(row.Glyphs[127], 0, 16, 240.0f / 256, 240.0f / 256);
}

TEST(FontMeasureTest, TheSpaceTakesTheWidthOfTheJ) {
    // j (106) in column 10 with ink over 3..6; the space cell has ink of its own.
    FontSlot row = FontImage(256, 128).Ink(106, 3, 6).Ink(32, 4, 12).Measure();
    ExpectGlyph(row.Glyphs[106], 3, 5, 163.0f / 256, 168.0f / 256);
    ExpectGlyph(row.Glyphs[32], 4, 5, 0.0f, 5.0f / 256); // keeps its measured InkLeft
    // Records 128..255 are copies taken as each glyph was done: 160 is the
    // space as measured, 234 the j.
    ExpectGlyph(row.Glyphs[160], 4, 10, 4.0f / 256, 14.0f / 256);
    EXPECT_TRUE(SameGlyph(row.Glyphs[234], row.Glyphs[106]));
    EXPECT_TRUE(SameGlyph(row.Glyphs[128 + 3], row.Glyphs[3]));

    // A blank space cell: record 160 has the cell width and U0 = U1 = 0.
    FontSlot blank = FontImage(256, 128).Ink(106, 3, 6).Measure();
    ExpectGlyph(blank.Glyphs[160], 0, 16, 0.0f, 0.0f);
    ExpectGlyph(blank.Glyphs[32], 0, 5, 0.0f, 5.0f / 256);
}

TEST(FontMeasureTest, ImagesHigherThanWideHold256Glyphs) {
    // 128 x 256: cells 8 x 16, TexW 128; record 160 is measured from its own cell.
    FontSlot row = FontImage(128, 256).Ink(160, 1, 3).Ink(106, 2, 2).Ink(250, 0, 7).Measure();
    ExpectGlyph(row.Glyphs[160], 1, 4, 1.0f / 128, 5.0f / 128);
    ExpectGlyph(row.Glyphs[250], 0, 8, 80.0f / 128, 88.0f / 128);
    ExpectGlyph(row.Glyphs[32], 0, 2, 0.0f, 2.0f / 128);
    // A square image is a 128-glyph font.
    FontSlot square = FontImage(64, 64).Ink(20, 1, 1).Measure();
    EXPECT_TRUE(SameGlyph(square.Glyphs[148], square.Glyphs[20]));
}

TEST(FontMeasureTest, NarrowAndOversizedImages) {
    FontSlot narrow = FontImage(15, 40).Ink(0, 0, 0).Measure();
    for (int g : {0, 1, 65, 255}) // cells 0 pixels wide
        ExpectGlyph(narrow.Glyphs[g], 0, 0, 0.0f, 0.0f);

    RgbaImage wide;
    ASSERT_TRUE(ResizeRgbaImage(wide, 4096, 8));
    FontSlot row;
    row.Glyphs[5].Advance = 77;
    EXPECT_FALSE(MeasureFontGlyphs(wide, row)); // cells of 256 pixels: no advance holds them
    EXPECT_EQ(row.Glyphs[5].Advance, 77);
    ASSERT_TRUE(ResizeRgbaImage(wide, 4095, 8));
    EXPECT_TRUE(MeasureFontGlyphs(wide, row));
    EXPECT_EQ(row.Glyphs[5].Advance, 255);
}

class FontFileTest : public TempFolderTest {};

TEST_F(FontFileTest, BlackIsTheBackgroundOfRgbFontsAndGreyFontsAreOpaque) {
    // 32 x 16 RGB: black with one grey pixel column in glyph 1 (cells 2 x 2).
    std::vector<Rgba> rgb(32 * 16, Rgba{0, 0, 0, 255});
    rgb[size_t(0 * 32 + 3)] = {90, 90, 90, 255};
    PngSpec spec;
    spec.Width = 32, spec.Height = 16, spec.ColorType = PNG_COLOR_TYPE_RGB;
    spec.Rows = Samples(rgb, 3);
    RgbaImage image;
    ASSERT_TRUE(ReadPngImage(image, WriteFile("font.png", EncodePng(spec)).c_str(), 0));
    FontSlot row;
    ASSERT_TRUE(MeasureFontGlyphs(image, row));
    ExpectGlyph(row.Glyphs[1], 1, 1, 3.0f / 32, 4.0f / 32);
    ExpectGlyph(row.Glyphs[0], 0, 2, 0.0f, 0.0f); // black only: empty

    spec.ColorType = PNG_COLOR_TYPE_GRAY;
    spec.Rows = std::vector<uint8_t>(32 * 16, 0);
    RgbaImage grey;
    ASSERT_TRUE(ReadPngImage(grey, WriteFile("grey.png", EncodePng(spec)).c_str(), 0));
    ASSERT_TRUE(MeasureFontGlyphs(grey, row));
    ExpectGlyph(row.Glyphs[0], 0, 2, 0.0f, 2.0f / 32); // every pixel is ink
}

// ---- The built-in font's image

TEST(BuiltinFontTest, GlyphsAreWhiteWithADarkOutline) {
    RgbaImage image;
    ASSERT_TRUE(RasterizeBuiltinFont(image));
    ASSERT_EQ(image.Width, 128);
    ASSERT_EQ(image.Height, 64);
    const Rgba white = {255, 255, 255, 255}, outline = {8, 8, 8, 255}, clear = {0, 0, 0, 0};
    // 'A' (65): cell (8, 32). Its top row .###. sits at cell row 1, its legs
    // #.#. at rows 2 to 5, nothing in row 6 or below.
    auto a = [&](int cx, int cy) { return PixelOf(image, 8 + cx, 32 + cy); };
    EXPECT_EQ(a(2, 1), white);
    EXPECT_EQ(a(3, 1), white);
    EXPECT_EQ(a(4, 1), white);
    EXPECT_EQ(a(1, 1), outline); // beside the ink
    EXPECT_EQ(a(3, 0), outline); // above it
    EXPECT_EQ(a(2, 5), white);
    EXPECT_EQ(a(3, 5), outline); // between the legs
    EXPECT_EQ(a(4, 5), white);
    EXPECT_EQ(a(2, 6), outline); // below a leg
    EXPECT_EQ(a(1, 0), clear);   // only a diagonal neighbour: no outline
    EXPECT_EQ(a(3, 7), clear);
    // Column 7 of every cell stays clear, even next to ink (0x7F: a 5 x 6 box).
    auto box = [&](int cx, int cy) { return PixelOf(image, 8 * 15 + cx, 8 * 7 + cy); };
    EXPECT_EQ(box(5, 3), white);
    EXPECT_EQ(box(6, 3), outline);
    EXPECT_EQ(box(7, 3), clear);
    EXPECT_EQ(box(3, 3), clear); // hollow
    // Codes 0..31 (cell rows 0 and 1) and the space are blank.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < (y < 16 ? 128 : 8); ++x)
            ASSERT_EQ(PixelOf(image, x, y), clear) << x << "," << y;
}
} // namespace
