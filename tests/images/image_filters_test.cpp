// Bleeding colour into fully transparent pixels, and the normal map.
#include "image_test_support.h"
#include "images/image_decoders.h"

namespace {
// An image from rows of pixels.
void Fill(RgbaImage& image, const std::vector<std::vector<Rgba>>& rows) {
    // The first row sets the width, so rows must be non-empty and of equal length. A failed ASSERT
    // returns from this helper only; the calling test goes on.
    ASSERT_TRUE(ResizeRgbaImage(image, int32_t(rows[0].size()), int32_t(rows.size())));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            SetPixel(image, int(x), int(y), rows[y][x]);
}

const Rgba Hole = {50, 60, 70, 0}; // transparent with stale colour bytes
// One step apart, so that an average of the two (10.5) shows the rounding.
const Rgba Red10 = {10, 0, 0, 255};
const Rgba Red11 = {11, 0, 0, 255};

TEST(BleedTest, AveragesCountedNeighboursRoundingDown) {
    RgbaImage image;
    Fill(image, {
                    {Red10, Red10, Red10, Red10},
                    {Red10, Red10, Red11, Red10},
                    {Red10, Hole, Hole, Red10},
                    {Red10, Red10, Red10, Red10},
                });
    BleedTransparentPixels(image);
    // (1, 2) counts (1, 1) and (2, 1) only: rows 1..2 and columns 1..2 count,
    // and (2, 2) is transparent. (10 + 11) / 2 = 10.
    EXPECT_EQ(PixelOf(image, 1, 2), (Rgba{10, 0, 0, 0}));
    // Counts the same two pixels as (1, 2). That neighbour may already hold a bled colour by now,
    // but its alpha is still 0, so it adds nothing.
    EXPECT_EQ(PixelOf(image, 2, 2), (Rgba{10, 0, 0, 0}));
    EXPECT_EQ(PixelOf(image, 2, 1), Red11); // opaque pixels stay
}

TEST(BleedTest, PartlyTransparentNeighboursCountWithTheirColour) {
    RgbaImage image;
    Fill(image, {
                    {Hole, Hole, Hole, Hole},
                    {Hole, {90, 30, 3, 1}, {30, 90, 6, 254}, Hole},
                    {Hole, Hole, Hole, Hole},
                });
    BleedTransparentPixels(image);
    EXPECT_EQ(PixelOf(image, 0, 0), (Rgba{90, 30, 3, 0}));
    // Both inner pixels touch (2, 0): (90 + 30) / 2 = 60 and (3 + 6) / 2 = 4. Alpha 1 and alpha
    // 254 weigh the same; weighting by alpha would pull red close to 30.
    EXPECT_EQ(PixelOf(image, 2, 0), (Rgba{60, 60, 4, 0}));
    EXPECT_EQ(PixelOf(image, 3, 2), (Rgba{30, 90, 6, 0}));
}

TEST(BleedTest, TheOutermostColumnsAndRowsNeverCount) {
    RgbaImage image;
    Fill(image, {
                    {Red10, Red10, Red10},
                    {Red10, Hole, Red10},
                    {Red10, Red10, Red10},
                });
    BleedTransparentPixels(image);
    // All eight neighbours of the centre lie on the border, so none counts and the stale colour is
    // replaced by black instead of being kept.
    EXPECT_EQ(PixelOf(image, 1, 1), (Rgba{0, 0, 0, 0}));

    // With a side of 1 or 2 every pixel is on the border: each hole turns black and each opaque
    // pixel stays.
    for (auto size : {std::pair{1, 5}, std::pair{2, 5}, std::pair{5, 1}, std::pair{5, 2}}) {
        RgbaImage thin;
        ASSERT_TRUE(ResizeRgbaImage(thin, size.first, size.second));
        for (int y = 0; y < size.second; ++y)
            for (int x = 0; x < size.first; ++x)
                SetPixel(thin, x, y, (x + y) % 2 ? Red10 : Hole);
        BleedTransparentPixels(thin);
        for (int y = 0; y < size.second; ++y)
            for (int x = 0; x < size.first; ++x)
                EXPECT_EQ(PixelOf(thin, x, y), ((x + y) % 2 ? Red10 : Rgba{0, 0, 0, 0}));
    }
    RgbaImage empty;
    BleedTransparentPixels(empty);
    EXPECT_TRUE(IsEmptyImage(empty));
}

TEST(NormalMapTest, FlatFacesUpAndSlopesLeanAway) {
    RgbaImage image;
    ASSERT_TRUE(ResizeRgbaImage(image, 8, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(image, x, y, {100, 100, 100, 77});
    ASSERT_TRUE(MakeNormalMap(image));
    // No slope maps x and y to 128 and z to 255; alpha 77 passes through.
    EXPECT_EQ(PixelOf(image, 3, 2), (Rgba{128, 128, 255, 77}));

    // Brightness rising to the right: the normal leans to -x.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(image, x, y, {x * 30, x * 30, x * 30, 255});
    // The map replaced the pixels in place, which is why the image was filled again. Around x = 3
    // brightness goes from 60 to 120, while equal rows keep y at 128.
    ASSERT_TRUE(MakeNormalMap(image));
    Rgba n = PixelOf(image, 3, 1);
    EXPECT_LT(n[0], 128);
    EXPECT_EQ(n[1], 128);
    EXPECT_GT(n[2], 128);
}
} // namespace
