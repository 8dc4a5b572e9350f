// DrawButton in a real GL context: the tinted image on the screen, the
// pressed image in the very frame of the action, border pixels and the right
// button, and the caption drawn only for a button without an image.
#include "images/context_2d.h"
#include "images/fonts.h"
#include "images/sprites.h"
#include "platform/draw_2d.h"
#include "platform/frame.h"
#include "support/gl_test_context.h"
#include "viewer/buttons.h"
#include "viewer/viewer_state.h"

#include <GL/gl.h>
#include <array>

namespace {

using Rgb = std::array<int, 3>;

// The screen pixel (x, y), y from the top.
Rgb ScreenPixel(int x, int y) {
    uint8_t p[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, 479 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

class Buttons : public ::testing::Test {
  protected:
    void SetUp() override {
        RequireGlContext();
        ASSERT_TRUE(CreateContext2D());
        InstallBuiltinFont(*Context2D, 0);
        SelectFontCommand(0);
        // Normal image white (it shows the tint), pressed image red (the tint
        // has no red: it shows black).
        Normal = MakeSprite(255, 255, 255);
        Pressed = MakeSprite(255, 0, 0);
        SetFrameClearColor(0x000000);
        BeginDrawing2D();
        IndicatedAltitude = 1930;
    }
    void TearDown() override {
        if (!Context2D)
            return;
        FreeSpriteSlot(*Context2D, Normal);
        FreeSpriteSlot(*Context2D, Pressed);
        FrameInput() = InputState{};
    }
    int32_t MakeSprite(uint8_t r, uint8_t g, uint8_t b) {
        RgbaImage image;
        EXPECT_TRUE(ResizeRgbaImage(image, 32, 32));
        for (int32_t k = 0; k < 32 * 32; ++k) {
            uint8_t* p = image.Pixels + k * 4;
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
        int32_t id = FindFreeSpriteId(*Context2D);
        EXPECT_TRUE(StoreSpriteTexture(*Context2D, id, image, 0));
        return id;
    }
    static void Mouse(int32_t x, int32_t y, bool left, bool right = false) {
        InputState& in = FrameInput();
        in.MouseX = x, in.MouseY = y, in.LeftButton = left, in.RightButton = right;
    }
    int32_t Normal = -1, Pressed = -1;
};

TEST_F(Buttons, NormalImageTintedBlueWhenNotPressed) {
    Mouse(10, 10, false);
    DrawButton(590, 5, 32, 32, "ALT-up", Normal, Pressed);
    glFinish();
    Rgb left = ScreenPixel(592, 20);
    EXPECT_EQ(left[0], 0);
    EXPECT_LT(left[1], 16);
    EXPECT_GT(left[2], 240) << "blue 255 along the left edge";
    Rgb topRight = ScreenPixel(620, 6);
    EXPECT_NEAR(topRight[1], 128, 12) << "green 128 at the top right";
    EXPECT_NEAR(topRight[2], 128, 12);
    EXPECT_EQ(ScreenPixel(640, 20), (Rgb{0, 0, 0})) << "nothing beside the button";
    EXPECT_EQ(IndicatedAltitude, 1930);
    EXPECT_EQ(MouseX, 10);
    EXPECT_EQ(MouseLeftButton, 0);
}

TEST_F(Buttons, PressedImageInTheFrameOfTheAction) {
    Mouse(600, 20, true);
    DrawButton(590, 5, 32, 32, "ALT-up", Normal, Pressed);
    glFinish();
    EXPECT_EQ(IndicatedAltitude, 1935);
    EXPECT_EQ(ScreenPixel(600, 20), (Rgb{0, 0, 0})) << "the red pressed image under the tint";
    EXPECT_EQ(ScreenPixel(592, 35), (Rgb{0, 0, 0}));
}

TEST_F(Buttons, BorderPixelsAndTheRightButtonDoNothing) {
    for (auto [x, y] : {std::pair{590, 20}, {622, 20}, {600, 5}, {600, 37}}) {
        Mouse(x, y, true);
        DrawButton(590, 5, 32, 32, "ALT-up", Normal, Pressed);
        glFinish();
        EXPECT_EQ(IndicatedAltitude, 1930) << x << ", " << y;
        EXPECT_GT(ScreenPixel(600, 20)[2], 100) << "normal image at " << x << ", " << y;
    }
    Mouse(600, 20, false, true);
    DrawButton(590, 5, 32, 32, "ALT-up", Normal, Pressed);
    EXPECT_EQ(IndicatedAltitude, 1930);
    EXPECT_EQ(MouseRightButton, 1);
}

TEST_F(Buttons, MouseIsClampedToTheScreen) {
    Mouse(900, -20, false);
    DrawButton(590, 5, 32, 32, "UP", Normal, Pressed);
    EXPECT_EQ(MouseX, 800);
    EXPECT_EQ(MouseY, 0);
}

TEST_F(Buttons, CaptionOnlyWithoutAnImage) {
    // With an image: the tinted quad, no text over it (all of one column's colour).
    Mouse(10, 10, false);
    DrawButton(100, 100, 64, 32, "UP", Normal, Pressed);
    glFinish();
    Rgb middle = ScreenPixel(132, 116);
    EXPECT_GT(middle[2], 100);

    // Without an image: the quad is drawn in the tint colours alone and the
    // caption over it; its glyphs differ from the bare tint.
    SetFrameClearColor(0x000000);
    BeginDrawing2D();
    DrawButton(100, 100, 64, 32, "UP", -1, -1);
    glFinish();
    int withCaption = 0;
    for (int y = 104; y < 128; ++y)
        for (int x = 104; x < 160; ++x) {
            Rgb p = ScreenPixel(x, y);
            if (p[0] > 128) // the built-in font's white ink; the tint has no red
                ++withCaption;
        }
    EXPECT_GT(withCaption, 10);
}

} // namespace
