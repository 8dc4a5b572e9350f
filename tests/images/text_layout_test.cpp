// Text laid out into the vertex buffer and measured, without drawing: the
// built-in font's records, fixed pitch and proportional quads, the glyph
// index of high bytes, byte 160, and the buffer's growth.
#include "images/fonts.h"
#include "images/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {
class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DestroyContext2D();
        ASSERT_TRUE(CreateContext2D());
        InstallBuiltinFont(*Context2D, 0); // records and sizes; no texture without GL
    }
    void TearDown() override { DestroyContext2D(); }
    DuzaVEVazodure& C() { return *Context2D; }

    // Slot 1 as a font image of w x h with the given advances (glyph g's
    // strip [g / 256, (g + 1) / 256]), as if measured.
    void MakeFont(int16_t w, int16_t h, const std::vector<std::pair<int, int>>& advances) {
        SpriteRecord& r = C().SpriteTable[FontSpriteBase + 1];
        r.Width = w, r.Height = h, r.UMax = r.VMax = 1.0f;
        for (auto [g, advance] : advances) {
            GlyphRecord& glyph = C().FontTable[1].Glyphs[g];
            glyph.Advance = uint8_t(advance);
            glyph.U0 = float(g) / 256;
            glyph.U1 = float(g + 1) / 256;
        }
    }
    const QuadVertex& V(int i) { return C().TextVertices[i]; }
};

void ExpectVertex(const QuadVertex& v, float x, float y, float z, float u, float vv) {
    EXPECT_FLOAT_EQ(v.X, x);
    EXPECT_FLOAT_EQ(v.Y, y);
    EXPECT_FLOAT_EQ(v.Z, z);
    EXPECT_FLOAT_EQ(v.U, u);
    EXPECT_FLOAT_EQ(v.V, vv);
}

TEST_F(TextLayoutTest, TheBuiltinFontsRecords) {
    const SpriteRecord& r = C().SpriteTable[FontSpriteBase];
    EXPECT_EQ(r.Width, 128);
    EXPECT_EQ(r.Height, 64);
    EXPECT_EQ(r.TextureWidth, 128);
    EXPECT_EQ(r.TextureHeight, 64);
    EXPECT_EQ(r.UMax, 1.0f);
    EXPECT_EQ(r.VMax, 1.0f);
    for (int g = 0; g < 256; ++g) {
        const GlyphRecord& glyph = C().FontTable[0].Glyphs[g];
        ASSERT_EQ(glyph.Advance, 8);
        ASSERT_EQ(glyph.InkLeft, 0);
        ASSERT_FLOAT_EQ(glyph.U0, float(g % 16) / 16);
        ASSERT_FLOAT_EQ(glyph.U1, float(g % 16 + 1) / 16);
    }
    EXPECT_FLOAT_EQ(C().FontTable[0].Glyphs[65].U0, 1.0f / 16);
    EXPECT_FLOAT_EQ(C().FontTable[0].Glyphs[65].U1, 2.0f / 16);
    int32_t w = 0, h = 0;
    GetFontCellSize(C(), 0, w, h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    GetFontCellSize(C(), 5, w, h); // a slot without an image
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(TextLayoutTest, FixedPitchLetterAInTheBuiltinFont) {
    ASSERT_TRUE(LayOutBitmapText(C(), 0, "AB", 0.0f, 0.0f, 0.0f, 0));
    ASSERT_EQ(C().TextVertices.Count, 8);
    // Glyph 65: row 4, column 1.
    ExpectVertex(V(0), 0, 8, 0, 0.0625f, 0.375f);
    ExpectVertex(V(1), 0, 0, 0, 0.0625f, 0.5f);
    ExpectVertex(V(2), 8, 8, 0, 0.125f, 0.375f);
    ExpectVertex(V(3), 8, 0, 0, 0.125f, 0.5f);
    ExpectVertex(V(4), 8, 8, 0, 0.125f, 0.375f); // the next glyph starts at X = 8
    EXPECT_EQ(MeasureTextWidth(C(), 0, "AB", 0), 16);
}

TEST_F(TextLayoutTest, ThePenStartsAtTheNextWholePixel) {
    ASSERT_TRUE(LayOutBitmapText(C(), 0, "x", 10.25f, 20.0f, 0.5f, 1));
    ExpectVertex(V(1), 11, 20, 0.5f, 0.5f, 0.125f); // x: glyph 120, row 7, column 8
    ASSERT_TRUE(LayOutBitmapText(C(), 0, "x", -3.75f, 7.01f, 0.0f, 1));
    EXPECT_FLOAT_EQ(V(1).X, -3.0f);
    EXPECT_FLOAT_EQ(V(1).Y, 8.0f);
}

TEST_F(TextLayoutTest, FixedPitchCountsEveryByteAsOneCell) {
    MakeFont(256, 128, {{32, 5}, {'i', 3}});
    const std::string text = "i i  ";
    ASSERT_TRUE(LayOutBitmapText(C(), 1, text.c_str(), 0, 0, 0, 0));
    EXPECT_EQ(C().TextVertices.Count, 4 * int(text.size()));
    EXPECT_FLOAT_EQ(C().TextVertices[C().TextVertices.Count - 1].X, 16.0f * float(text.size()));
    EXPECT_EQ(MeasureTextWidth(C(), 1, text.c_str(), 0), 16 * int(text.size()));
}

TEST_F(TextLayoutTest, ProportionalQuadsAreAsWideAsTheirAdvance) {
    MakeFont(256, 128, {{'T', 9}, {'i', 3}, {32, 5}});
    ASSERT_TRUE(LayOutBitmapText(C(), 1, "Ti i", 0, 0, 0, 1));
    const float x[] = {0, 9, 12, 17, 20};
    for (int q = 0; q < 4; ++q) {
        EXPECT_FLOAT_EQ(V(4 * q).X, x[q]);
        EXPECT_FLOAT_EQ(V(4 * q + 2).X, x[q + 1]);
    }
    EXPECT_FLOAT_EQ(V(0).U, 'T' / 256.0f);
    EXPECT_FLOAT_EQ(V(2).U, ('T' + 1) / 256.0f);
    // Cells of 128 / 8 = 16 rows; T is glyph 84, row 5: v from (7 - 5) / 8.
    EXPECT_FLOAT_EQ(V(0).Y, 16.0f);
    EXPECT_FLOAT_EQ(V(0).V, 0.25f);
    EXPECT_FLOAT_EQ(V(1).V, 0.375f);
    EXPECT_EQ(MeasureTextWidth(C(), 1, "Ti i", 1), 20);
}

TEST_F(TextLayoutTest, HighBytesIn128And256GlyphFonts) {
    // 128 glyphs: byte 0xC1 draws glyph 65, 0x80 glyph 0 (the top-left cell).
    MakeFont(256, 128, {{65, 7}, {0, 4}, {193, 2}, {128, 6}});
    ASSERT_TRUE(LayOutBitmapText(C(), 1, "\xC1\x80", 0, 0, 0, 1));
    EXPECT_FLOAT_EQ(V(2).X, 7.0f);
    EXPECT_FLOAT_EQ(V(0).U, 65 / 256.0f);
    EXPECT_FLOAT_EQ(V(6).X, 11.0f);
    EXPECT_FLOAT_EQ(V(5).V, 1.0f); // row 0 at the top of the texture
    // but measuring takes each byte's own record.
    EXPECT_EQ(MeasureTextWidth(C(), 1, "\xC1\x80", 1), 2 + 6);

    // 256 glyphs (W < H): 0xC1 is glyph 193 and 0x80 glyph 128; rows step by VMax / 16.
    MakeFont(128, 256, {{65, 7}, {0, 4}, {193, 2}, {128, 6}});
    ASSERT_TRUE(LayOutBitmapText(C(), 1, "\xC1\x80", 0, 0, 0, 1));
    EXPECT_FLOAT_EQ(V(2).X, 2.0f);
    EXPECT_FLOAT_EQ(V(6).X, 8.0f);
    EXPECT_FLOAT_EQ(V(0).Y, 16.0f);               // cells 256 >> 4 high
    EXPECT_FLOAT_EQ(V(0).V, (15 - 12) * 0.0625f); // glyph 193: row 12
    EXPECT_FLOAT_EQ(V(4).V, (15 - 8) * 0.0625f);  // glyph 128: row 8
    ASSERT_TRUE(LayOutBitmapText(C(), 1, "A", 0, 0, 0, 0));
    EXPECT_FLOAT_EQ(V(2).X, 8.0f); // fixed pitch: 128 >> 4
    EXPECT_FLOAT_EQ(V(0).U, 1 * 0.0625f);
}

TEST_F(TextLayoutTest, Byte160DrawsAsTheSpaceButMeasuresByItsOwnRecord) {
    // As measured: the space took the width of the j (5), record 160 kept
    // the blank space cell (16).
    MakeFont(256, 128, {{32, 5}, {160, 16}});
    ASSERT_TRUE(LayOutBitmapText(C(), 1, "\xA0", 0, 0, 0, 1));
    EXPECT_FLOAT_EQ(V(2).X, 5.0f);
    EXPECT_EQ(MeasureTextWidth(C(), 1, "\xA0", 1), 16);
    EXPECT_EQ(MeasureTextWidth(C(), 1, " ", 1), 5);
}

TEST_F(TextLayoutTest, EmptyTextsAndSlotsWithoutAnImage) {
    C().TextVertices.Count = 0;
    EXPECT_FALSE(LayOutBitmapText(C(), 0, "", 0, 0, 0, 0));
    EXPECT_EQ(RenderBitmapText(C(), 0, "", 0, 0, 0, 0), 0);
    EXPECT_EQ(C().TextVertices.Count, 0);
    EXPECT_EQ(MeasureTextWidth(C(), 0, "", 1), 0);
    EXPECT_EQ(MeasureTextWidth(C(), 0, "", 0), 0);
    // A free font sprite: quads of height 0, widths by the records it holds.
    C().FontTable[9].Glyphs['a'].Advance = 6;
    ASSERT_TRUE(LayOutBitmapText(C(), 9, "aa", 0, 0, 0, 1));
    EXPECT_FLOAT_EQ(V(0).Y, V(1).Y);
    EXPECT_EQ(MeasureTextWidth(C(), 9, "aa", 1), 12);
    EXPECT_EQ(MeasureTextWidth(C(), 9, "aa", 0), 0);
}

TEST_F(TextLayoutTest, TheVertexBufferGrowsInStepsAndIsReused) {
    EXPECT_EQ(C().TextVertices.Capacity, 0);
    ASSERT_TRUE(LayOutBitmapText(C(), 0, "short", 0, 0, 0, 0));
    EXPECT_EQ(C().TextVertices.Capacity, 512);
    const std::string long200(200, 'W');
    ASSERT_TRUE(LayOutBitmapText(C(), 0, long200.c_str(), 0, 0, 0, 0));
    EXPECT_EQ(C().TextVertices.Count, 800);
    EXPECT_EQ(C().TextVertices.Capacity, 896); // 128 x (800 / 128 + 1)
    const QuadVertex* block = C().TextVertices.Items;
    ASSERT_TRUE(LayOutBitmapText(C(), 0, "shorter again", 0, 0, 0, 0));
    EXPECT_EQ(C().TextVertices.Items, block);
    EXPECT_EQ(C().TextVertices.Count, 52);
    EXPECT_EQ(C().TextVertices.Capacity, 896);
}

TEST_F(TextLayoutTest, TheCommandsUseTheCurrentFont) {
    MakeFont(256, 128, {{'a', 4}});
    EXPECT_EQ(TextWidthCommand(EngineString("aaa"), 1), 24); // slot 0: the built-in font
    Context2D->CurrentFont = 1;
    EXPECT_EQ(TextWidthCommand(EngineString("aaa"), 1), 12);
    EXPECT_EQ(TextWidthCommand(EngineString("aaa"), 0), 48);
    EXPECT_EQ(RenderTextCommand(EngineString("aaa"), 2.5, 3.0, 1), 0);
    EXPECT_EQ(C().TextVertices.Count, 12);
    EXPECT_FLOAT_EQ(V(0).X, 3.0f);
}
} // namespace
