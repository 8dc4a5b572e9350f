// The 2D context as it is made, and the colour keys and smoothing flag it
// holds.
#include "images/context_2d.h"
#include "platform/draw_2d.h"

#include <gtest/gtest.h>

namespace {
// Checks the global 2D context's start values and its key and smoothing setters. Each test gets a
// new context: SetUp destroys any earlier one before creating its own, and a failed creation skips
// the test body, which uses Context2D without a null test.
class Context2DTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DestroyContext2D();
        ASSERT_TRUE(CreateContext2D());
    }
    void TearDown() override { DestroyContext2D(); }
};

TEST_F(Context2DTest, MadeWithEveryRecordFreeAndTheDefaultKeys) {
    const DuzaVEVazodure& c = *Context2D;
    EXPECT_EQ(c.SpriteColorKey, 0x8000FF);
    // The font key alone starts at 0, unlike the sprite and drawing keys.
    EXPECT_EQ(c.FontColorKey, 0);
    EXPECT_EQ(DrawingColorKey, 0x8000FF);
    EXPECT_EQ(c.CurrentFont, 0);
    EXPECT_EQ(c.TextVertices.Count, 0);
    EXPECT_EQ(c.TextVertices.Step, 128);
    EXPECT_EQ(c.TextVertices.Initial, 512);
    // 65536 is one past the highest sprite id, so the table has to hold a record there too.
    for (int32_t id : {0, 65503, 65535, 65536}) {
        const SpriteRecord& r = c.SpriteTable[id];
        EXPECT_EQ(r.Width, 0);
        EXPECT_EQ(r.TextureName, 0);
        EXPECT_EQ(r.TextureWidth, 0);
    }
    EXPECT_EQ(c.FontTable[31].Glyphs[255].Advance, 0);
}

TEST_F(Context2DTest, SetTransparentColorSetsBothKeys) {
    // -1 comes first because two of the keys already start at 0x8000FF.
    SetTransparentColorCommand(-1);
    EXPECT_EQ(Context2D->SpriteColorKey, -1);
    EXPECT_EQ(Context2D->FontColorKey, -1);
    EXPECT_EQ(DrawingColorKey, -1);
    SetTransparentColorCommand(0x8000FF);
    EXPECT_EQ(Context2D->SpriteColorKey, 0x8000FF);
    EXPECT_EQ(Context2D->FontColorKey, 0x8000FF); // the font key too
    EXPECT_EQ(DrawingColorKey, 0x8000FF);
}

TEST_F(Context2DTest, SmoothingIsOnOrOff) {
    // A nonzero value is stored as 1, not as given.
    SetTextureSmoothing(7);
    EXPECT_EQ(Context2D->SmoothingFlag, 1);
    SetTextureSmoothing(0);
    EXPECT_EQ(Context2D->SmoothingFlag, 0);
}
} // namespace
