// Fonts and the load commands in a real GL context: font images stored and
// measured, the built-in font's texture, the fallback and status cases of
// the font and sprite commands (from disk and from the media pack), the
// start-up fonts, and text drawn and read back from the window.
#include "gl_image_test_support.h"
#include "images/fonts.h"
#include "images/sprites.h"
#include "images/text.h"
#include "packs/media_pack.h"
#include "packwriter/pack_writer.h"
#include "platform/run_status.h"

#include <png.h>
#include <unistd.h>

namespace {
// A w x h RGBA font image, transparent but for glyph g inked over columns
// first..last of its cell.
std::vector<uint8_t> FontPng(int w, int h, int g, int first, int last) {
    int rows = w >= h ? 8 : 16, cw = w / 16, ch = h / rows;
    std::vector<Rgba> pixels(size_t(w) * size_t(h), Rgba{0, 0, 0, 0});
    for (int i = first; i <= last; ++i)
        pixels[size_t(((g / 16) * ch + ch / 2) * w + (g % 16) * cw + i)] = {255, 255, 255, 255};
    return EncodePngPixels(w, h, 4, Samples(pixels, 4));
}

// Runs in the temporary folder (so no default font lies on disk) with both
// resolvers pointed at pack.db there.
class FontCommandTest : public Gl2DTest {
  protected:
    void SetUp() override {
        Gl2DTest::SetUp();
        char* cwd = getcwd(nullptr, 0);
        SavedCwd = cwd ? cwd : "/";
        std::free(cwd);
        ASSERT_EQ(chdir(Folder.c_str()), 0);
        CreateMediaResolvers("pack.db");
        RunStatus = RunTimeStatus{};
    }
    void TearDown() override {
        DestroyMediaResolvers();
        EXPECT_EQ(chdir(SavedCwd.c_str()), 0);
        Gl2DTest::TearDown();
    }
    void WritePack(const std::vector<PackInput>& inputs) {
        std::vector<uint8_t> pack;
        std::string error;
        ASSERT_TRUE(BuildMediaPack(inputs, 0, PackOffsets::FromStart, pack, error)) << error;
        WriteFile("pack.db", pack);
        SetMediaPacks(EngineString("pack.db"), EngineString("pack.db"));
    }
    const SpriteRecord& FontSprite(int n) { return Context().SpriteTable[FontSpriteBase + n]; }
    bool HoldsBuiltinFont(int n) {
        const SpriteRecord& r = FontSprite(n);
        return r.Width == 128 && r.Height == 64 && r.TextureName != 0 &&
               Context().FontTable[n].Glyphs[77].Advance == 8;
    }
    std::string SavedCwd;
};

TEST_F(FontCommandTest, AFontImageIsMeasuredAndStoredNearest) {
    WriteFile("f256.png", FontPng(256, 128, 3, 2, 9));
    FontFromImageCommand(EngineString("f256.png"), 4);
    EXPECT_EQ(RunStatus.ErrorCode, StatusSuccess);
    EXPECT_EQ(Context().CurrentFont, 4);
    const SpriteRecord& r = FontSprite(4);
    EXPECT_EQ(r.Width, 256);
    EXPECT_EQ(r.Height, 128);
    EXPECT_EQ(r.MipTextureName, 0);
    EXPECT_EQ(TextureParameter(r.TextureName, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(Context().FontTable[4].Glyphs[3].Advance, 9);
    int32_t w = 0, h = 0;
    FontCellSizeCommand(w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);

    WriteFile("f128x256.png", FontPng(128, 256, 200, 0, 2));
    FontFromImageCommand(EngineString("f128x256.png"), 5);
    double rw = 0, rh = 0;
    FontCellSizeRealCommand(rw, rh);
    EXPECT_EQ(rw, 8.0);
    EXPECT_EQ(rh, 16.0);
    EXPECT_EQ(Context().FontTable[5].Glyphs[200].Advance, 4);
}

TEST_F(FontCommandTest, MissingOrUnusableFontImagesLeaveTheBuiltinFont) {
    FontFromImageCommand(EngineString("nowhere.png"), 6);
    EXPECT_EQ(RunStatus.ErrorCode, StatusNoSuchFile);
    EXPECT_TRUE(HoldsBuiltinFont(6));
    EXPECT_EQ(Context().CurrentFont, 6);

    WriteFile("broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    WriteFile("photo.jpg", EncodeJpeg(32, 16, 3, std::vector<uint8_t>(32 * 16 * 3, 200)));
    for (const char* name : {"broken.png", "photo.jpg"}) { // JPEG is not tried for fonts
        RunStatus.ErrorCode = StatusSuccess;
        FontFromImageCommand(EngineString(name), 7);
        EXPECT_EQ(RunStatus.ErrorCode, StatusNoSuchFile) << name;
        EXPECT_TRUE(HoldsBuiltinFont(7)) << name;
    }

    // BuildFontFromImage alone: a failed decode frees the sprite, the records stay.
    Context().FontTable[7].Glyphs[40].Advance = 99;
    EXPECT_FALSE(BuildFontFromImage(Context(), 7, "broken.png"));
    EXPECT_EQ(FontSprite(7).Width, 0);
    EXPECT_EQ(FontSprite(7).TextureName, 0);
    EXPECT_EQ(Context().FontTable[7].Glyphs[40].Advance, 99);
}

TEST_F(FontCommandTest, SlotsOutsideTheTableAndEmptyNames) {
    WriteFile("f.png", FontPng(64, 32, 1, 0, 0));
    FontFromImageCommand(EngineString("f.png"), 2);
    ASSERT_EQ(RunStatus.ErrorCode, StatusSuccess);
    const SpriteRecord before = FontSprite(2);
    for (int32_t n : {32, -1}) {
        FontFromImageCommand(EngineString("f.png"), n);
        EXPECT_EQ(RunStatus.ErrorCode, StatusOutOfMemory);
        EXPECT_EQ(Context().CurrentFont, 2);
        RunStatus.ErrorCode = StatusSuccess;
    }
    SelectFontCommand(32);
    EXPECT_EQ(RunStatus.ErrorCode, StatusOutOfMemory);
    EXPECT_EQ(Context().CurrentFont, 2);
    SelectFontCommand(0);
    EXPECT_EQ(Context().CurrentFont, 0);
    EXPECT_EQ(FontSprite(2).TextureName, before.TextureName);

    // An empty name frees the slot's image; records and current font stay.
    RunStatus.ErrorCode = StatusOutOfMemory;
    const uint8_t advance = Context().FontTable[2].Glyphs[1].Advance;
    FontFromImageCommand(EngineString(""), 2);
    EXPECT_EQ(RunStatus.ErrorCode, StatusSuccess);
    EXPECT_EQ(FontSprite(2).Width, 0);
    EXPECT_EQ(Context().FontTable[2].Glyphs[1].Advance, advance);
    EXPECT_EQ(Context().CurrentFont, 0);
    int32_t w = -1, h = -1;
    GetFontCellSize(Context(), 2, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(FontCommandTest, TheBuiltinFontsTextureIsItsImageBottomFirst) {
    ASSERT_TRUE(InstallBuiltinFont(Context(), 0));
    const int32_t name = FontSprite(0).TextureName;
    RgbaImage image;
    ASSERT_TRUE(RasterizeBuiltinFont(image));
    TextureImage t = ReadTexture(name);
    ASSERT_EQ(t.Width, 128);
    ASSERT_EQ(t.Height, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(t.At(x, 63 - y), PixelOf(image, x, y)) << x << "," << y;
    EXPECT_EQ(TextureParameter(name, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    ASSERT_TRUE(InstallBuiltinFont(Context(), 0));
    EXPECT_EQ(FontSprite(0).TextureName, name); // the name stays
}

TEST_F(FontCommandTest, StartUpTakesTheDefaultFontFromThePack) {
    WritePack({{"smalfont.png", FontPng(256, 128, 65, 1, 4)}});
    Context().CurrentFont = 9;
    InstallStartupFonts();
    EXPECT_EQ(FontSprite(0).Width, 256);
    EXPECT_EQ(Context().FontTable[0].Glyphs[65].Advance, 5);
    EXPECT_EQ(Context().CurrentFont, 0);
    EXPECT_EQ(RunStatus.ErrorCode, StatusSuccess);

    WritePack({{"other.png", FontPng(256, 128, 65, 1, 4)}});
    Context().CurrentFont = 9;
    InstallStartupFonts();
    EXPECT_TRUE(HoldsBuiltinFont(0));
    EXPECT_EQ(Context().CurrentFont, 0);
}

TEST_F(FontCommandTest, SpriteLoadsByName) {
    WritePack({{"packed.png", EncodePngPixels(7, 3, 4, std::vector<uint8_t>(84, 50))}});
    WriteFile("disk.png", EncodePngPixels(5, 4, 3, std::vector<uint8_t>(60, 70)));
    for (auto [name, width] : {std::pair{"disk.png", 5}, std::pair{"packed.png", 7}}) {
        RunStatus.ErrorCode = StatusOutOfMemory;
        SpriteFromImageCommand(EngineString(name), 65503);
        EXPECT_EQ(RunStatus.ErrorCode, StatusSuccess) << name;
        EXPECT_EQ(Context().SpriteTable[65503].Width, width) << name;
    }
    EXPECT_EQ(NextFreeSpriteId(), 65502);

    // Found nowhere: status 3, the id freed and handed out again.
    RunStatus.CurrentLine = 12;
    SpriteFromImageCommand(EngineString("missing.png"), 65503);
    EXPECT_EQ(RunStatus.ErrorCode, StatusNoSuchFile);
    EXPECT_EQ(RunStatus.ErrorLine, 12);
    EXPECT_EQ(Context().SpriteTable[65503].Width, 0);
    EXPECT_EQ(NextFreeSpriteId(), 65503);

    // An empty name: success and the id freed.
    SpriteFromImageCommand(EngineString("disk.png"), 65503);
    SpriteFromImageCommand(EngineString(""), 65503);
    EXPECT_EQ(RunStatus.ErrorCode, StatusSuccess);
    EXPECT_EQ(Context().SpriteTable[65503].Width, 0);

    // Id -1 (no id free) and 65536: status 7, nothing else.
    SpriteFromImageCommand(EngineString("disk.png"), 100);
    for (int32_t id : {-1, 65536}) {
        SpriteFromImageCommand(EngineString("disk.png"), id);
        EXPECT_EQ(RunStatus.ErrorCode, StatusOutOfMemory);
    }
    EXPECT_EQ(Context().SpriteTable[100].Width, 5);
}

// ---- Text drawn into the window

class TextDrawTest : public Gl2DTest {};

TEST_F(TextDrawTest, TextIsDrawnUprightWhereItIsPut) {
    glClearColor(0.0f, 0.0f, 0.5f, 1.0f); // dark blue, to tell clear from outline
    glClear(GL_COLOR_BUFFER_BIT);
    const Rgba background = ScreenPixel(0, 0);
    ASSERT_TRUE(InstallBuiltinFont(Context(), 0));
    SetTextureSmoothing(Context(), 1); // text keeps the font's nearest filtering
    RenderTextCommand(EngineString("AA"), 99.5, 50.0, 0);
    const Rgba white = {255, 255, 255, 255}, outline = {8, 8, 8, 255};
    for (int x0 : {100, 108}) { // the second A starts 8 pixels on
        // The top bar .###. in cell row 1, the legs #.#. lower down.
        EXPECT_EQ(ScreenPixel(x0 + 2, 51), white);
        EXPECT_EQ(ScreenPixel(x0 + 3, 51), white);
        EXPECT_EQ(ScreenPixel(x0 + 4, 51), white);
        EXPECT_EQ(ScreenPixel(x0 + 3, 50), outline);
        EXPECT_EQ(ScreenPixel(x0 + 2, 55), white);
        EXPECT_EQ(ScreenPixel(x0 + 3, 55), outline);
        EXPECT_EQ(ScreenPixel(x0 + 4, 55), white);
        EXPECT_EQ(ScreenPixel(x0 + 2, 56), outline);
        EXPECT_EQ(ScreenPixel(x0 + 3, 57), background);
        EXPECT_EQ(ScreenPixel(x0 + 7, 52), background);
    }
    EXPECT_EQ(ScreenPixel(116, 51), background);
    EXPECT_EQ(
        TextureParameter(Context().SpriteTable[FontSpriteBase].TextureName, GL_TEXTURE_MIN_FILTER),
        GL_NEAREST);
}

TEST_F(TextDrawTest, ProportionalTextDrawsItsMeasuredStrips) {
    // A 256 x 128 font: glyph 'l' inked over cell columns 4..5 (advance 3),
    // 'm' over 0..9 (advance 11).
    std::vector<Rgba> pixels(256 * 128, Rgba{0, 0, 0, 0});
    for (auto [g, first, last] : {std::tuple{'l', 4, 5}, std::tuple{'m', 0, 9}})
        for (int y = 0; y < 16; ++y)
            for (int i = first; i <= last; ++i)
                pixels[size_t(((g / 16) * 16 + y) * 256 + (g % 16) * 16 + i)] = {0, 255, 0, 255};
    WriteFile("font.png", EncodePngPixels(256, 128, 4, Samples(pixels, 4)));
    ASSERT_TRUE(BuildFontFromImage(Context(), 3, (Folder + "font.png").c_str()));
    ASSERT_EQ(MeasureTextWidth(Context(), 3, "lm", 1), 14);
    RenderBitmapText(Context(), 3, "lm", 200.0f, 300.0f, 0.0f, 1);
    const Rgba green = {0, 255, 0, 255}, black = {0, 0, 0, 255};
    EXPECT_EQ(ScreenPixel(200, 300), green); // 'l' ink starts at the pen
    EXPECT_EQ(ScreenPixel(201, 315), green);
    EXPECT_EQ(ScreenPixel(202, 308), black); // its spacing column
    for (int x = 203; x < 213; ++x)
        EXPECT_EQ(ScreenPixel(x, 308), green) << x;
    EXPECT_EQ(ScreenPixel(213, 308), black);
    EXPECT_EQ(ScreenPixel(205, 316), black); // cells are 16 rows high
}
} // namespace
