// The 2D layer drawn and read back from the window: rectangles and lines on
// whole pixels, sprite quads upright where they are put, polygon batches of
// every mode, textured or in colours alone, and render targets whose rows
// land in the sprite's image rows from the top.
#include "gl_image_test_support.h"
#include "images/polygon_batch.h"
#include "images/render_targets.h"
#include "images/sprites.h"
#include "platform/memory.h"
#include "platform/run_status.h"

namespace {
const Rgba Black = {0, 0, 0, 255};

class Draw2DTest : public Gl2DTest {
  protected:
    // A sprite of w x h pixels each telling its place: (20 x, 20 y, 255).
    void MakePlaceSprite(int32_t id, int w, int h) {
        RgbaImage image;
        ASSERT_TRUE(ResizeRgbaImage(image, w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(image, x, y, Place(x, y));
        ASSERT_TRUE(StoreSpriteTexture(Context(), id, image, 0));
    }
    static Rgba Place(int x, int y) { return {20 * x + 10, 20 * y + 10, 255, 255}; }

    void ExpectSpriteAt(int x0, int y0, int w, int h) {
        for (int y = -1; y <= h; ++y)
            for (int x = -1; x <= w; ++x) {
                bool inside = x >= 0 && x < w && y >= 0 && y < h;
                EXPECT_EQ(ScreenPixel(x0 + x, y0 + y), inside ? Place(x, y) : Black)
                    << "at " << x << "," << y;
            }
    }
};

TEST_F(Draw2DTest, RectanglesFillWholePixels) {
    FillRectangle2D(10, 20, 5, 3, 0x0000D2);
    for (int y = 19; y <= 23; ++y)
        for (int x = 9; x <= 15; ++x) {
            bool inside = x >= 10 && x < 15 && y >= 20 && y < 23;
            EXPECT_EQ(ScreenPixel(x, y), inside ? Opaque(0x0000D2) : Black) << x << "," << y;
        }
    // The sprite colour key is drawn with alpha 0: blending leaves the background.
    FillRectangle2D(40, 40, 4, 4, Context().SpriteColorKey);
    EXPECT_EQ(ScreenPixel(41, 41), Black);
}

TEST_F(Draw2DTest, LinesIncludeBothEndPixels) {
    RenderLine2D(270, 222, 530, 222, 0x808080);
    EXPECT_EQ(ScreenPixel(269, 222), Black);
    for (int x : {270, 271, 400, 529, 530})
        EXPECT_EQ(ScreenPixel(x, 222), Opaque(0x808080)) << x;
    EXPECT_EQ(ScreenPixel(531, 222), Black);
    EXPECT_EQ(ScreenPixel(400, 221), Black);
    EXPECT_EQ(ScreenPixel(400, 223), Black);

    RenderLine2D(680, 0, 680, 112, 0x0C8080);
    EXPECT_EQ(ScreenPixel(680, 0), Opaque(0x0C8080));
    EXPECT_EQ(ScreenPixel(680, 112), Opaque(0x0C8080));
    EXPECT_EQ(ScreenPixel(680, 113), Black);
    EXPECT_EQ(ScreenPixel(679, 50), Black);

    RenderLine2D(100, 300, 110, 310, 0x00FF00);
    EXPECT_EQ(ScreenPixel(100, 300), Opaque(0x00FF00));
    EXPECT_EQ(ScreenPixel(105, 305), Opaque(0x00FF00));
    EXPECT_EQ(ScreenPixel(110, 310), Opaque(0x00FF00));
    RenderLine2D(5, 5, 5, 5, 0xFFFFFF); // a line of one point
    EXPECT_EQ(ScreenPixel(5, 5), Opaque(0xFFFFFF));
}

TEST_F(Draw2DTest, SpriteQuadsCoverTheirSizeUpright) {
    MakePlaceSprite(300, 5, 3);
    DrawSpriteQuad(Context(), 300, 100, 50);
    ExpectSpriteAt(100, 50, 5, 3);
    // Smoothing on: pixel centres sample texel centres, so nothing changes.
    SetTextureSmoothing(Context(), 1);
    DrawSpriteImage(300, 200.0, 60.0);
    ExpectSpriteAt(200, 60, 5, 3);
    // A free sprite draws nothing.
    DrawSpriteImage(301, 300.0, 60.0);
    EXPECT_EQ(ScreenPixel(300, 60), Black);
}

TEST_F(Draw2DTest, TexturedBatchesTakeImagePixelsAndMultiplyByTheColour) {
    MakePlaceSprite(301, 4, 4);
    BeginPolygonBatch(Context(), 301, BatchModeFan);
    AddBatchVertex(Context(), 10, 100, 0, 0, 0xFFFFFF);
    AddBatchVertex(Context(), 10, 104, 0, 4, 0xFFFFFF);
    AddBatchVertex(Context(), 14, 104, 4, 4, 0xFFFFFF);
    AddBatchVertex(Context(), 14, 100, 4, 0, 0xFFFFFF);
    FlushPolygonBatch(Context());
    ExpectSpriteAt(10, 100, 4, 4);

    // Colour 0x0000FF (red only) keeps only the red of the image.
    BeginPolygonBatch(Context(), 301, BatchModeStrip);
    AddBatchVertex(Context(), 30, 100, 0, 0, 0x0000FF);
    AddBatchVertex(Context(), 30, 104, 0, 4, 0x0000FF);
    AddBatchVertex(Context(), 34, 100, 4, 0, 0x0000FF);
    AddBatchVertex(Context(), 34, 104, 4, 4, 0x0000FF);
    FlushPolygonBatch(Context());
    EXPECT_EQ(ScreenPixel(30, 100), (Rgba{Place(0, 0)[0], 0, 0, 255}));
    EXPECT_EQ(ScreenPixel(33, 103), (Rgba{Place(3, 3)[0], 0, 0, 255}));
}

// A vertex list that cannot grow is emptied with its splits: the vertices
// added afterwards make one primitive of their own.
TEST_F(Draw2DTest, BatchThatCannotGrowStartsAfreshWithoutItsSplits) {
    BeginPolygonBatch(Context(), -1, BatchModeFan);
    for (int i = 0; i < 512; ++i) {
        AddBatchVertex(Context(), 0, 0, 0, 0, 0x303030);
        if (i % 3 == 2)
            SplitPolygonBatch(Context());
    }
    const std::size_t savedLimit = AllocationLimitBytes;
    AllocationLimitBytes = 600 * sizeof(BatchVertex); // room for 512, not for 640
    AddBatchVertex(Context(), 0, 0, 0, 0, 0x303030);
    AllocationLimitBytes = savedLimit;
    EXPECT_EQ(Context().BatchVertices.Count, 0);
    AddBatchVertex(Context(), 100, 100, 0, 0, 0x0000FF);
    AddBatchVertex(Context(), 100, 200, 0, 0, 0x0000FF);
    AddBatchVertex(Context(), 200, 200, 0, 0, 0x0000FF);
    AddBatchVertex(Context(), 200, 100, 0, 0, 0x0000FF);
    FlushPolygonBatch(Context());
    EXPECT_EQ(ScreenPixel(110, 190), Opaque(0x0000FF));
    EXPECT_EQ(ScreenPixel(190, 110), Opaque(0x0000FF));
    EXPECT_EQ(ScreenPixel(50, 50), Black);
}

TEST_F(Draw2DTest, BatchesWithoutAnImageDrawTheirColours) {
    // The panel's corner colours: a mode 0 quad with one colour per corner.
    for (int32_t id : {-1, 0, 65536}) {
        BeginPolygonBatch(Context(), id, BatchModeFan);
        AddBatchVertex(Context(), 0, 0, 0, 0, 0x303030);
        AddBatchVertex(Context(), 0, 112, 0, 0, 0x303030);
        AddBatchVertex(Context(), 680, 112, 0, 0, 0x303030);
        AddBatchVertex(Context(), 680, 0, 0, 0, 0x303030);
        FlushPolygonBatch(Context());
        EXPECT_EQ(ScreenPixel(0, 0), Opaque(0x303030));
        EXPECT_EQ(ScreenPixel(679, 111), Opaque(0x303030));
        EXPECT_EQ(ScreenPixel(680, 50), Black);
        EXPECT_EQ(ScreenPixel(50, 112), Black);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Colours are blended across the quad.
    BeginPolygonBatch(Context(), -1, BatchModeFan);
    AddBatchVertex(Context(), 0, 0, 0, 0, 0x000000);
    AddBatchVertex(Context(), 0, 100, 0, 0, 0x000000);
    AddBatchVertex(Context(), 200, 100, 0, 0, 0x0000FF);
    AddBatchVertex(Context(), 200, 0, 0, 0, 0x0000FF);
    FlushPolygonBatch(Context());
    Rgba middle = ScreenPixel(100, 50);
    EXPECT_NEAR(middle[0], 128, 3);
}

TEST_F(Draw2DTest, TrianglesAndSplitBatches) {
    BeginPolygonBatch(Context(), -1, BatchModeTriangles);
    for (int t = 0; t < 2; ++t) { // two separate triangles
        AddBatchVertex(Context(), 10 + 100 * t, 200, 0, 0, 0x00FF00);
        AddBatchVertex(Context(), 10 + 100 * t, 240, 0, 0, 0x00FF00);
        AddBatchVertex(Context(), 50 + 100 * t, 200, 0, 0, 0x00FF00);
    }
    FlushPolygonBatch(Context());
    EXPECT_EQ(ScreenPixel(12, 202), Opaque(0x00FF00));
    EXPECT_EQ(ScreenPixel(112, 202), Opaque(0x00FF00));
    EXPECT_EQ(ScreenPixel(80, 202), Black); // nothing between them

    // Two fans in one batch: split between them, nothing joins them.
    BeginPolygonBatch(Context(), -1, BatchModeFan);
    for (int f = 0; f < 2; ++f) {
        float x = 300.0f + 100.0f * float(f);
        AddBatchVertex(Context(), x, 300, 0, 0, 0xFF0000);
        AddBatchVertex(Context(), x, 320, 0, 0, 0xFF0000);
        AddBatchVertex(Context(), x + 20, 320, 0, 0, 0xFF0000);
        AddBatchVertex(Context(), x + 20, 300, 0, 0, 0xFF0000);
        SplitPolygonBatch(Context());
    }
    FlushPolygonBatch(Context());
    EXPECT_EQ(ScreenPixel(310, 310), Opaque(0xFF0000));
    EXPECT_EQ(ScreenPixel(410, 310), Opaque(0xFF0000));
    EXPECT_EQ(ScreenPixel(360, 310), Black);

    // A vertex outside a batch, and an unknown mode, draw nothing.
    AddBatchVertex(Context(), 0, 0, 0, 0, 0xFFFFFF);
    BeginPolygonBatch(Context(), -1, 7);
    AddBatchVertex(Context(), 500, 400, 0, 0, 0xFFFFFF);
    AddBatchVertex(Context(), 500, 420, 0, 0, 0xFFFFFF);
    AddBatchVertex(Context(), 520, 420, 0, 0, 0xFFFFFF);
    FlushPolygonBatch(Context());
    EXPECT_EQ(ScreenPixel(505, 415), Black);
}

// The clearance ramp of altitude 1930 (row b = 263): rows 0 to 230 green,
// 231 to 262 yellow, 263 to 1023 red, drawn into render target 0.
void DrawRamp(DuzaVEVazodure& context) {
    const int b = 263, band = 32;
    ASSERT_TRUE(SelectRenderTarget(context, 0));
    FillRectangle2D(0, 0, 16, 1024, 0x0000D2);
    auto quad = [&](int top, int bottom, int32_t colour) {
        BeginPolygonBatch(context, 0, BatchModeFan);
        AddBatchVertex(context, 0, top, 0, 0, colour);
        AddBatchVertex(context, 0, bottom, 0, 0, colour);
        AddBatchVertex(context, 16, bottom, 0, 0, colour);
        AddBatchVertex(context, 16, top, 0, 0, colour);
        FlushPolygonBatch(context);
    };
    quad(0, b - band, 0x00B200);
    quad(b - band, b, 0x00FFFF);
    ASSERT_TRUE(SelectRenderTarget(context, -1));
}

TEST_F(Draw2DTest, RenderTargetRowsBecomeImageRowsFromTheTop) {
    const int32_t id = 65489;
    ASSERT_TRUE(CreateRenderTarget(Context(), 0, id, 16, 1024));
    const SpriteRecord& r = Context().SpriteTable[id];
    EXPECT_EQ(r.Width, 16);
    EXPECT_EQ(r.Height, 1024);
    EXPECT_EQ(r.UMax, 1.0f);
    EXPECT_EQ(r.VMax, 1.0f);
    EXPECT_EQ(ReadTexture(r.TextureName).At(3, 500), (Rgba{0, 0, 0, 0})); // transparent at first
    DrawRamp(Context());

    // Image row y lies in texture row 1023 - y.
    TextureImage t = ReadTexture(r.TextureName);
    auto row = [&](int y) { return t.At(8, 1023 - y); };
    for (int y : {0, 100, 230})
        EXPECT_EQ(row(y), Opaque(0x00B200)) << y;
    for (int y : {231, 262})
        EXPECT_EQ(row(y), Opaque(0x00FFFF)) << y;
    for (int y : {263, 600, 1023})
        EXPECT_EQ(row(y), Opaque(0x0000D2)) << y;
    EXPECT_EQ(t.At(0, 1023 - 231), t.At(15, 1023 - 231)); // every column alike

    // Back on the window: drawing the sprite shows row y at screen y.
    EXPECT_EQ(ScreenPixel(400, 300), Black); // nothing leaked into the window
    DrawSpriteQuad(Context(), id, 300, 0);
    EXPECT_EQ(ScreenPixel(305, 230), Opaque(0x00B200));
    EXPECT_EQ(ScreenPixel(305, 231), Opaque(0x00FFFF));
    EXPECT_EQ(ScreenPixel(305, 263), Opaque(0x0000D2));
}

TEST_F(Draw2DTest, SmallTargetsUseThePaddedTexturesLowerRows) {
    const int32_t id = 400;
    ASSERT_TRUE(CreateRenderTarget(Context(), 3, id, 20, 10));
    const SpriteRecord& r = Context().SpriteTable[id];
    EXPECT_EQ(r.TextureWidth, 32);
    EXPECT_EQ(r.TextureHeight, 16);
    EXPECT_FLOAT_EQ(r.VMax, 10.0f / 16.0f);
    ASSERT_TRUE(SelectRenderTarget(Context(), 3));
    FillRectangle2D(0, 0, 20, 1, 0xFF0000); // row 0
    FillRectangle2D(0, 9, 20, 1, 0x00FF00); // row 9
    ASSERT_TRUE(SelectRenderTarget(Context(), -1));
    TextureImage t = ReadTexture(r.TextureName);
    EXPECT_EQ(t.At(4, 9), Opaque(0xFF0000));
    EXPECT_EQ(t.At(4, 0), Opaque(0x00FF00));
    EXPECT_EQ(t.At(4, 10), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(t.At(25, 9), (Rgba{0, 0, 0, 0}));
    DrawSpriteQuad(Context(), id, 50, 50);
    EXPECT_EQ(ScreenPixel(55, 50), Opaque(0xFF0000));
    EXPECT_EQ(ScreenPixel(55, 59), Opaque(0x00FF00));
}

TEST_F(Draw2DTest, TargetNumbersAndSpritesOutsideTheirTables) {
    RunStatus.ErrorCode = StatusSuccess;
    EXPECT_FALSE(CreateRenderTarget(Context(), 32, 5, 16, 16));
    EXPECT_EQ(RunStatus.ErrorCode, StatusOutOfMemory);
    RunStatus.ErrorCode = StatusSuccess;
    EXPECT_FALSE(CreateRenderTarget(Context(), 0, 65536, 16, 16));
    EXPECT_EQ(RunStatus.ErrorCode, StatusOutOfMemory);
    RunStatus.ErrorCode = StatusSuccess;
    EXPECT_FALSE(SelectRenderTarget(Context(), -2));
    EXPECT_EQ(RunStatus.ErrorCode, StatusOutOfMemory);
    RunStatus.ErrorCode = StatusSuccess;
    EXPECT_FALSE(SelectRenderTarget(Context(), 4)); // not made
    EXPECT_EQ(RunStatus.ErrorCode, StatusSuccess);
    EXPECT_FALSE(CreateRenderTarget(Context(), 1, 5, 0, 16));
    EXPECT_EQ(Context().SpriteTable[5].Width, 0);

    // Freeing the sprite drops its target.
    ASSERT_TRUE(CreateRenderTarget(Context(), 2, 6, 16, 16));
    FreeSpriteSlot(Context(), 6);
    EXPECT_FALSE(SelectRenderTarget(Context(), 2));
}
} // namespace
