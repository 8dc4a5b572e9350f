// The clearance ramp painted into render target 0 and read back from its
// sprite's texture, row by row, for the altitudes at the edges of the
// buttons' range; and the row of every altitude the buttons can reach.
#include "images/context_2d.h"
#include "images/render_targets.h"
#include "images/sprites.h"
#include "support/gl_test_context.h"
#include "viewer/clearance_ramp.h"

#include <GL/gl.h>
#include <vector>

namespace {

constexpr uint32_t Green = 0x00B200, Yellow = 0x00FFFF, Red = 0x0000D2;

struct Band {
    int32_t first, last;
    uint32_t color;
};

struct RampCase {
    double altitude;
    int32_t row;
    std::vector<Band> bands; // every row 0 to 1023, top first
};

void PrintTo(const RampCase& c, std::ostream* os) {
    *os << "altitude " << c.altitude;
}

class ClearanceRamp : public ::testing::TestWithParam<RampCase> {
  protected:
    void SetUp() override {
        RequireGlContext();
        ASSERT_TRUE(CreateContext2D());
        Sprite = FindFreeSpriteId(*Context2D);
        ASSERT_TRUE(CreateRenderTarget(0, Sprite, 16, 1024));
    }
    void TearDown() override {
        if (Context2D)
            FreeSpriteSlot(*Context2D, Sprite);
    }
    // Image row y (0 = top) of the sprite as 0x00BBGGRR, read from the
    // texture, which holds the image bottom row first.
    std::vector<uint32_t> ImageRows() const {
        const SpriteRecord& r = Context2D->SpriteTable[Sprite];
        std::vector<uint8_t> texels(std::size_t(r.TextureWidth) * r.TextureHeight * 4);
        glBindTexture(GL_TEXTURE_2D, GLuint(r.TextureName));
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        std::vector<uint32_t> rows;
        for (int32_t y = 0; y < r.Height; ++y) {
            int32_t t = r.TextureHeight - 1 - y;
            for (int32_t x = 0; x < 16; ++x) {
                const uint8_t* p = texels.data() + (std::size_t(t) * r.TextureWidth + x) * 4;
                uint32_t c = p[0] | p[1] << 8 | p[2] << 16;
                if (x == 0)
                    rows.push_back(c);
                else if (c != rows.back())
                    rows.back() = 0xFFFFFFFF; // a row that is not one colour
            }
        }
        return rows;
    }
    int32_t Sprite = -1;
};

TEST_P(ClearanceRamp, RowsAreGreenYellowRedExactly) {
    const RampCase& c = GetParam();
    EXPECT_EQ(ClearanceRampRow(c.altitude), c.row);
    BuildClearanceRamp(c.altitude);
    EXPECT_EQ(RampBandRows, 32);
    EXPECT_EQ(RampBandColor, int32_t(Yellow));
    EXPECT_EQ(RampLowColor, int32_t(Green));
    EXPECT_EQ(RampHighColor, int32_t(Red));
    std::vector<uint32_t> rows = ImageRows();
    ASSERT_EQ(rows.size(), 1024u);
    int32_t next = 0;
    for (const Band& b : c.bands) {
        ASSERT_EQ(b.first, next);
        for (int32_t y = b.first; y <= b.last; ++y)
            ASSERT_EQ(rows[std::size_t(y)], b.color) << "row " << y;
        next = b.last + 1;
    }
    EXPECT_EQ(next, 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Altitudes, ClearanceRamp,
    ::testing::Values(RampCase{1930, 263, {{0, 230, Green}, {231, 262, Yellow}, {263, 1023, Red}}},
                      RampCase{
                          8900, 1014, {{0, 981, Green}, {982, 1013, Yellow}, {1014, 1023, Red}}},
                      RampCase{-500, 1, {{0, 0, Yellow}, {1, 1023, Red}}},
                      RampCase{-215, 32, {{0, 31, Yellow}, {32, 1023, Red}}},
                      RampCase{-220, 31, {{0, 30, Yellow}, {31, 1023, Red}}}));

TEST(ClearanceRampRow, EveryButtonAltitudeMatchesExactArithmetic) {
    int32_t previous = 0;
    for (int32_t a = -500; a <= 8900; a += 5) {
        int32_t exact = (a + 512) * 1024 / 9500; // a + 512 > 0: floor is truncation
        ASSERT_EQ(ClearanceRampRow(a), exact) << "altitude " << a;
        if (a > -500) {
            ASSERT_LE(exact - previous, 1) << "a 5 m step moves at most one row";
        }
        previous = exact;
    }
}

TEST(ClearanceRampRow, AltitudesBeyondInt32GiveTheSentinelRow) {
    EXPECT_EQ(ClearanceRampRow(1e300), INT32_MIN);
    EXPECT_EQ(ClearanceRampRow(-1e300), INT32_MIN);
}

} // namespace
