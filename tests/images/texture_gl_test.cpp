// Textures read back from GL: row order and padding, texture sizes with
// UMax / VMax, the mipmapped copy's levels and weights, filtering, regions
// and name reuse; sprite records, freeing and free ids; sprites from files.
#include "gl_image_test_support.h"
#include "images/sprites.h"
#include "images/texture_upload.h"

#include <png.h>

namespace {
const Rgba Clear = {0, 0, 0, 0};

// An image whose every pixel tells its place: (10 x + 1, 10 y + 1, 200, 255).
void PlaceImage(RgbaImage& image, int w, int h) {
    // The + 1 keeps red and green above zero even at (0, 0). SetPixel stores single bytes, so 10 x
    // + 1 wraps from x = 26 on (261 becomes 5), and likewise for y.
    ASSERT_TRUE(ResizeRgbaImage(image, w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(image, x, y, {10 * x + 1, 10 * y + 1, 200, 255});
}
// Returns the unwrapped values, so it matches a stored pixel only while x and y are at most 25.
Rgba Place(int x, int y) {
    return {10 * x + 1, 10 * y + 1, 200, 255};
}

class TextureTest : public Gl2DTest {};

TEST_F(TextureTest, ImageRowsLieBottomFirstInAPaddedTexture) {
    RgbaImage image;
    PlaceImage(image, 3, 2);
    int32_t name = 0;
    // Width and height 0 take everything from the start point to the image's edge. The last
    // argument, 1, asks for nearest filtering, checked below; without a slot for a mipmapped copy
    // only one texture is wanted.
    ASSERT_TRUE(UploadTexture(image, 0, 0, 0, 0, &name, nullptr, 0, 1));
    ASSERT_NE(name, 0);
    TextureImage t = ReadTexture(name);
    ASSERT_EQ(t.Width, 16);
    ASSERT_EQ(t.Height, 16);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            // The 3 x 2 image fills the low corner of a 16 x 16 texture: texel (0, 0) is image
            // pixel (0, 1), texel (0, 1) is image pixel (0, 0), and the padding is all zero.
            Rgba want = c < 3 && r < 2 ? Place(c, 1 - r) : Clear; // texture row 0 = image row 1
            EXPECT_EQ(t.At(c, r), want) << c << "," << r;
        }
    EXPECT_EQ(TextureParameter(name, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(TextureParameter(name, GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(TextureParameter(name, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    DeleteTextureName(name);
}

TEST_F(TextureTest, ARegionPastTheEdgeLeavesTheMissingPixelsTransparent) {
    RgbaImage image;
    PlaceImage(image, 4, 4);
    int32_t name = 0;
    // The region asks for 5 x 4 pixels from (2, 1) of a 4 x 4 image, so only columns 2..3 and rows
    // 1..3 exist. The missing part still takes its place in the layout: region row 3 is texture
    // row 0, and it is clear.
    ASSERT_TRUE(UploadTexture(image, 2, 1, 5, 4, &name, nullptr, 0, 0));
    TextureImage t = ReadTexture(name);
    ASSERT_EQ(t.Width, 16);
    ASSERT_EQ(t.Height, 16);
    // Region row r lies in texture row 3 - r; region (c, r) is image (2 + c, 1 + r).
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 16; ++c) {
            Rgba want = c < 2 && r < 3 ? Place(2 + c, 1 + r) : Clear;
            EXPECT_EQ(t.At(c, 3 - r), want) << c << "," << r;
        }
    EXPECT_EQ(TextureParameter(name, GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    // Re-uploading into a slot that holds a name keeps the name.
    int32_t kept = name;
    // The slot is both input and output: 0 asks for a new name, any other value is the texture to
    // refill. Now the whole image is uploaded, so its top row lies in texture row 3.
    ASSERT_TRUE(UploadTexture(image, 0, 0, 0, 0, &name, nullptr, 0, 1));
    EXPECT_EQ(name, kept);
    EXPECT_EQ(ReadTexture(name).At(0, 3), Place(0, 0));

    // Regions that come to nothing make nothing.
    int32_t none = 0;
    // A start at x = 4 leaves no column of a 4 pixel wide image, y = 5 is past the last row, and a
    // negative width is refused. The slot must stay 0 each time, so that no caller takes it for a
    // texture.
    EXPECT_FALSE(UploadTexture(image, 4, 0, 0, 0, &none, nullptr, 0, 0));
    EXPECT_FALSE(UploadTexture(image, 0, 5, 0, 0, &none, nullptr, 0, 0));
    EXPECT_FALSE(UploadTexture(image, 0, 0, -2, 3, &none, nullptr, 0, 0));
    EXPECT_EQ(none, 0);
    RgbaImage empty;
    EXPECT_FALSE(UploadTexture(empty, 0, 0, 0, 0, &none, nullptr, 0, 0));
    EXPECT_EQ(none, 0);
    DeleteTextureName(name);
}

// One image size with the texture expected for it. UMax and VMax are the image's share of the
// padded texture: 17 / 32 = 0.53125 and 100 / 128 = 0.78125. The mipmapped copy is square, in
// these cases with the shorter texture side, and its levels halve down to 1: side 32 gives 32, 16,
// 8, 4, 2, 1, which is 6 levels.
struct SizeCase {
    int Width, Height, TextureWidth, TextureHeight;
    float UMax, VMax;
    int MipSide, MipLevels;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SizeCase; otherwise a failure prints the raw bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.Width << "x" << c.Height;
}

class SpriteSizeTest : public Gl2DTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SpriteSizeTest, RecordTextureAndMipmappedCopy) {
    const SizeCase& c = GetParam();
    RgbaImage image;
    PlaceImage(image, c.Width, c.Height);
    const int32_t id = 1234;
    ASSERT_TRUE(StoreSpriteTexture(Context(), id, image, 0));
    const SpriteRecord& r = Context().SpriteTable[id];
    EXPECT_EQ(r.Width, c.Width);
    EXPECT_EQ(r.Height, c.Height);
    EXPECT_EQ(r.TextureWidth, c.TextureWidth);
    EXPECT_EQ(r.TextureHeight, c.TextureHeight);
    EXPECT_FLOAT_EQ(r.UMax, c.UMax);
    EXPECT_FLOAT_EQ(r.VMax, c.VMax);
    TextureImage t = ReadTexture(r.TextureName);
    EXPECT_EQ(t.Width, c.TextureWidth);
    EXPECT_EQ(t.Height, c.TextureHeight);
    // Rows are stored bottom first from texture row 0, so for 17 x 100 the top-left pixel is in
    // row 99, not in row 127 of the padded texture.
    EXPECT_EQ(t.At(0, c.Height - 1), Place(0, 0)); // the image's top-left at v just below VMax
    EXPECT_EQ(TextureParameter(r.TextureName, GL_TEXTURE_MIN_FILTER), GL_LINEAR);

    ASSERT_NE(r.MipTextureName, 0);
    EXPECT_EQ(TextureParameter(r.MipTextureName, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(TextureParameter(r.MipTextureName, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    for (int level = 0; level < c.MipLevels; ++level) {
        TextureImage m = ReadTexture(r.MipTextureName, level);
        EXPECT_EQ(m.Width, c.MipSide >> level) << "level " << level;
        EXPECT_EQ(m.Height, c.MipSide >> level) << "level " << level;
    }
    // Reading one level past the last gives width 0, which proves that the chain ends at 1 x 1.
    EXPECT_EQ(ReadTexture(r.MipTextureName, c.MipLevels).Width, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpriteSizeTest,
                         ::testing::Values(SizeCase{32, 32, 32, 32, 1.0f, 1.0f, 32, 6},
                                           SizeCase{1, 1, 16, 16, 0.0625f, 0.0625f, 16, 5},
                                           SizeCase{8, 8, 16, 16, 0.5f, 0.5f, 16, 5},
                                           SizeCase{17, 100, 32, 128, 0.53125f, 0.78125f, 32, 6},
                                           SizeCase{64, 16, 64, 16, 1.0f, 1.0f, 16, 5}),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, so no two cases may share both width and height.
                             return std::to_string(info.param.Width) + "x" +
                                    std::to_string(info.param.Height);
                         });

TEST_F(TextureTest, MipmappedCopyAveragesPairsThenWeighsSamples) {
    // 32 x 16: red 8 x, green 16 y. The copy is squared to 16 x 16 by pair
    // averages, then each level weighs its samples (sums worked out by hand).
    RgbaImage image;
    ASSERT_TRUE(ResizeRgbaImage(image, 32, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            SetPixel(image, x, y, {8 * x, 16 * y, 0, 255});
    int32_t name = 0, mip = 0;
    // Columns 2c and 2c + 1 are averaged into column c: red (16 c + 16 c + 8) / 2 = 16 c + 4. The
    // height is 16 already, so green is unchanged.
    ASSERT_TRUE(UploadTexture(image, 0, 0, 0, 0, &name, &mip, 0, 0));
    TextureImage level0 = ReadTexture(mip, 0);
    ASSERT_EQ(level0.Width, 16);
    // Texture row r holds image row 15 - r.
    for (int r : {0, 7, 15})
        for (int c : {0, 5, 15})
            EXPECT_EQ(level0.At(c, r), (Rgba{16 * c + 4, 16 * (15 - r), 0, 255}));
    // Level 1 texel (c, r) starts at A = level 0 (2 c, 2 r). The sums fit B one column on, C two
    // rows up and D two on both ways: at (0, 0) red is (4 * 4 + 2 * 20 + 2 * 4 + 36) / 9 = 11 and
    // green (4 * 240 + 2 * 240 + 2 * 208 + 208) / 9 = 229. At c = 7 or r = 7 the step of two would
    // leave the 16 x 16 level, hence the separate edge weights.
    TextureImage level1 = ReadTexture(mip, 1);
    ASSERT_EQ(level1.Width, 8);
    // Inside: (4A + 2B + 2C + D) / 9.
    for (int r : {0, 3, 6})
        for (int c : {0, 2, 6})
            EXPECT_EQ(level1.At(c, r), (Rgba{32 * c + 11, 229 - 32 * r, 0, 255})) << c << r;
    // Last column: (2A + E) / 3 with E two rows up; last row: E one column on.
    EXPECT_EQ(level1.At(7, 2), (Rgba{228, 229 - 64, 0, 255}));
    // A is red 100 and E red 116: (2 * 100 + 116) / 3 = 105. Green comes from level 0 row 14,
    // which is 16 * (15 - 14) = 16.
    EXPECT_EQ(level1.At(3, 7), (Rgba{32 * 3 + 9, 16, 0, 255}));
    EXPECT_EQ(level1.At(7, 7), (Rgba{228, 16, 0, 255})); // A alone
    EXPECT_EQ(ReadTexture(mip, 4).Width, 1);
    DeleteTextureName(name);
    DeleteTextureName(mip);
}

TEST_F(TextureTest, FontImagesAreNearestWithoutAMipmappedCopy) {
    RgbaImage image;
    PlaceImage(image, 20, 10);
    for (int32_t id : {FontSpriteBase, FontSpriteBase + 31}) {
        // The arguments match those of the size test, which got linear filtering and a mipmapped
        // copy; here the id alone makes the difference. Glyph images thus stay sharp.
        ASSERT_TRUE(StoreSpriteTexture(Context(), id, image, 0));
        const SpriteRecord& r = Context().SpriteTable[id];
        EXPECT_EQ(r.MipTextureName, 0);
        EXPECT_EQ(TextureParameter(r.TextureName, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
        EXPECT_EQ(TextureParameter(r.TextureName, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
        EXPECT_EQ(r.TextureWidth, 32);
        EXPECT_EQ(r.TextureHeight, 16);
    }
}

TEST_F(TextureTest, NormalMapsGoIntoBothTextures) {
    RgbaImage image;
    ASSERT_TRUE(ResizeRgbaImage(image, 16, 16));
    for (int i = 0; i < 16 * 16; ++i)
        SetPixel(image, i % 16, i / 16, {90, 90, 90, 255});
    // The last argument, 1, turns the pixels into a normal map before either upload. A flat grey
    // image gives one normal everywhere, so averaging cannot change it and level 2 must show the
    // same value as the full-size texture.
    ASSERT_TRUE(StoreSpriteTexture(Context(), 7, image, 1));
    const SpriteRecord& r = Context().SpriteTable[7];
    EXPECT_EQ(ReadTexture(r.TextureName).At(5, 5), (Rgba{128, 128, 255, 255}));
    EXPECT_EQ(ReadTexture(r.MipTextureName, 2).At(1, 1), (Rgba{128, 128, 255, 255}));
}

TEST_F(TextureTest, FreeingDeletesTexturesAndKeepsTheCellSizes) {
    RgbaImage image;
    PlaceImage(image, 5, 5);
    ASSERT_TRUE(StoreSpriteTexture(Context(), 99, image, 0));
    SpriteRecord& r = Context().SpriteTable[99];
    r.CellWidth = 3, r.CellHeight = 4;
    // The names are copied first because freeing clears them in the record, and r refers to that
    // same record.
    GLuint names[2] = {GLuint(r.TextureName), GLuint(r.MipTextureName)};
    FreeSpriteSlot(Context(), 99);
    EXPECT_FALSE(glIsTexture(names[0]));
    EXPECT_FALSE(glIsTexture(names[1]));
    EXPECT_EQ(r.TextureName, 0);
    EXPECT_EQ(r.MipTextureName, 0);
    // A free slot has texture size -1 but image size 0 and UMax / VMax 1. The cell sizes are not
    // part of the reset and outlive the image.
    EXPECT_EQ(r.TextureWidth, -1);
    EXPECT_EQ(r.TextureHeight, -1);
    EXPECT_EQ(r.Width, 0);
    EXPECT_EQ(r.Height, 0);
    EXPECT_EQ(r.UMax, 1.0f);
    EXPECT_EQ(r.VMax, 1.0f);
    EXPECT_EQ(r.CellWidth, 3);
    EXPECT_EQ(r.CellHeight, 4);

    // An image without pixels leaves the id free.
    RgbaImage empty;
    EXPECT_FALSE(StoreSpriteTexture(Context(), 99, empty, 0));
    EXPECT_EQ(r.Width, 0);
}

TEST_F(TextureTest, FreeIdsAreHandedOutFromTheTopOfTheUserIds) {
    EXPECT_EQ(FindFreeSpriteId(Context()), 65503);
    EXPECT_EQ(NextFreeSpriteId(), 65503);
    RgbaImage image;
    PlaceImage(image, 2, 2);
    ASSERT_TRUE(StoreSpriteTexture(Context(), 65503, image, 0));
    // The search runs downwards, so a freed higher id is handed out again before any lower one.
    EXPECT_EQ(NextFreeSpriteId(), 65502);
    FreeSpriteSlot(Context(), 65503);
    EXPECT_EQ(NextFreeSpriteId(), 65503);
    // A width other than 0 is what marks an id as taken, so setting it fills the table without
    // making tens of thousands of textures.
    for (int32_t id = 0; id <= LastUserSpriteId; ++id)
        Context().SpriteTable[id].Width = 1;
    EXPECT_EQ(NextFreeSpriteId(), -1); // font images are never handed out
    Context().SpriteTable[17].Width = 0;
    EXPECT_EQ(NextFreeSpriteId(), 17);
    // Takes back the made-up widths; no texture stands behind them.
    for (int32_t id = 0; id <= LastUserSpriteId; ++id)
        Context().SpriteTable[id].Width = 0;
}

class SpriteFileTest : public Gl2DTest {};

TEST_F(SpriteFileTest, KeyedRgbPixelsBecomeTransparentWithTheirNeighboursColour) {
    // 4 x 4 RGB: grey (60, 90, 120) with key pixels at (1, 1) and (2, 2).
    std::vector<Rgba> pixels(16, Rgba{60, 90, 120, 255});
    // Index 4 y + x: 5 is (1, 1) and 10 is (2, 2). The colour is the context's key.
    pixels[5] = pixels[10] = {255, 0, 128, 255};
    PngSpec spec;
    spec.Width = spec.Height = 4;
    spec.ColorType = PNG_COLOR_TYPE_RGB;
    spec.Rows = Samples(pixels, 3);
    std::string path = WriteFile("keyed.png", EncodePng(spec));
    ASSERT_TRUE(SpriteFromImageFile(Context(), 50, path.c_str(), Context().SpriteColorKey, 0));
    const SpriteRecord& r = Context().SpriteTable[50];
    EXPECT_EQ(r.Width, 4);
    TextureImage t = ReadTexture(r.TextureName);
    // Of the neighbours of (1, 1), only (2, 1) and (1, 2) count, as border pixels never do and (2,
    // 2) is transparent too. Both are grey. A 3 x 3 image would not do here: its centre has no
    // counted neighbour and would turn black.
    EXPECT_EQ(t.At(1, 4 - 1 - 1), (Rgba{60, 90, 120, 0})); // bled, still transparent
    EXPECT_EQ(t.At(2, 4 - 1 - 2), (Rgba{60, 90, 120, 0}));
    EXPECT_EQ(t.At(0, 3), (Rgba{60, 90, 120, 255}));

    // An RGBA image keeps its transparent pixels' colour bytes: no bleed.
    std::vector<Rgba> rgba(16, Rgba{60, 90, 120, 255});
    rgba[5] = {1, 2, 3, 0};
    path = WriteFile("rgba.png", EncodePngPixels(4, 4, 4, Samples(rgba, 4)));
    ASSERT_TRUE(SpriteFromImageFile(Context(), 50, path.c_str(), Context().SpriteColorKey, 0));
    // r still refers to slot 50, so its TextureName is read afresh after the second store.
    EXPECT_EQ(ReadTexture(r.TextureName).At(1, 2), (Rgba{1, 2, 3, 0}));
}

TEST_F(SpriteFileTest, EveryDecoderIsTriedAndAFailureLeavesTheIdFree) {
    BmpSpec bmp;
    bmp.Width = 3, bmp.Height = 2;
    // Sample counts are width x height x channels: 3 * 2 * 3 = 18 here, 9 * 7 * 3 = 189 for the
    // JPEG and 5 * 6 * 4 = 120 for the PNG in memory.
    bmp.Pixels = std::vector<uint8_t>(18, 40);
    std::string bmpPath = WriteFile("a.bmp", EncodeBmp(bmp));
    std::string jpgPath = WriteFile("a.jpg", EncodeJpeg(9, 7, 3, std::vector<uint8_t>(189, 40)));
    // Must live until the loop below is done, since its name is opened there in place of a path.
    RegisteredBlock memory(EncodePngPixels(5, 6, 4, std::vector<uint8_t>(120, 40)));
    struct {
        std::string Name;
        int Width, Height;
    } files[] = {{bmpPath, 3, 2}, {jpgPath, 9, 7}, {memory.Name(), 5, 6}};
    for (const auto& f : files) {
        // Each round stores over the sprite of the round before; the differing sizes show that the
        // record was replaced.
        ASSERT_TRUE(SpriteFromImageFile(Context(), 8, f.Name.c_str(), -1, 0)) << f.Name;
        EXPECT_EQ(Context().SpriteTable[8].Width, f.Width);
        EXPECT_EQ(Context().SpriteTable[8].Height, f.Height);
    }
    std::string text = WriteFile("not-an-image.png", {'h', 'e', 'l', 'l', 'o'});
    // The cast gives all three entries one type, without which the braced list would not compile.
    for (const char* name : {text.c_str(), "", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(SpriteFromImageFile(Context(), 8, name, -1, 0));
        // Slot 8 still held the 5 x 6 image when the first name failed, so a failed load also
        // drops the sprite that was there.
        EXPECT_EQ(Context().SpriteTable[8].Width, 0);
        EXPECT_EQ(Context().SpriteTable[8].TextureName, 0);
    }
}
} // namespace
