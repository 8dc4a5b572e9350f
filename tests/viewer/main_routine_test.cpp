// The main routine's pieces that need no display: the panel's statistic
// texts and flight level, the frame-rate smoothing, and the terrain with its
// camera circle as the set-up makes them from models loaded through the
// object store (and from no model at all).
#include "objects/object_loading.h"
#include "objects/object_table.h"
#include "packs/pack_test_support.h"
#include "viewer/elevation_grid.h"
#include "viewer/main_routine.h"
#include "viewer/terrain_bounds.h"
#include "viewer/viewer_arrays.h"
#include "viewer/viewer_state.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Checks the numbers behind the viewer's panel and camera. The first tests call functions that
// turn a value into text, a flight level or a smoothed frame rate. The fixture tests need a
// renderer for the object store: they write a one-triangle model or none, call
// LoadTerrainAndCamera and read the globals it fills, among them the bounds, the grid's centre,
// the orbit radius and the camera positions.
struct StatisticCase {
    const char* Label;
    double Value;
    const char* Unit;
    const char* Text;
};

void PrintTo(const StatisticCase& c, std::ostream* os) {
    *os << '"' << c.Text << '"';
}

class Statistic : public ::testing::TestWithParam<StatisticCase> {};

// The value is cut toward zero, so 61.99 shows as 61 and -0.5 as 0 without a minus sign.
TEST_P(Statistic, IsTheLabelTheTruncatedValueAndTheUnit) {
    const StatisticCase& c = GetParam();
    EXPECT_STREQ(StatisticText(c.Label, c.Value, c.Unit).c_str(), c.Text);
}

// Times 1852 this is far outside int32. Such values of either sign, and NaN, must all show as
// -2147483648; a plain cast of them is undefined in C++, so the result has to be fixed by the
// conversion.
const double Huge = 99999999999.0; // the terrain bounds' start values
INSTANTIATE_TEST_SUITE_P(
    PanelTexts, Statistic,
    ::testing::Values(
        StatisticCase{"Camera @ :    ", 1.0 * 1852.0, " m", "Camera @ :    1852 m"},
        StatisticCase{"Camera @ :    ", -1.5 * 1852.0, " m", "Camera @ :    -2778 m"},
        StatisticCase{"FPS  : ", 61.99, "", "FPS  : 61"},
        StatisticCase{"FPS  : ", -0.5, "", "FPS  : 0"},
        StatisticCase{"Faces: ", 178802, "", "Faces: 178802"},
        // No terrain: the bounds keep their start values, outside int32.
        StatisticCase{"Terrain min.:  ", Huge * 1852.0, " m", "Terrain min.:  -2147483648 m"},
        StatisticCase{"Terrain max.: ", -Huge * 1852.0, " m", "Terrain max.: -2147483648 m"},
        StatisticCase{"Terrain max.: ", std::numeric_limits<double>::quiet_NaN(), " m",
                      "Terrain max.: -2147483648 m"},
        StatisticCase{"(FL", 2147483647.0, ")", "(FL2147483647)"}));

// For 1.0 the steps are 1852 / 304.5 = 6.08, cut to 6, times ten = 60. The input 1.645 pins the
// divisor: 3046.54 / 304.5 is just over 10 and gives 100, while 304.8 would give 9.995 and so 90.
// Negative values are cut toward zero as well, so -9.12 becomes -90.
TEST(FlightLevel, DividesBy0_3045AndTruncatesBeforeTimesTen) {
    EXPECT_EQ(FlightLevel(1.0), 60);
    EXPECT_EQ(FlightLevel(-1.5), -90);
    EXPECT_EQ(FlightLevel(1.645), 100);
    EXPECT_EQ(FlightLevel(20.0), 1210);
    EXPECT_EQ(FlightLevel(0.0), 0);
    EXPECT_EQ(FlightLevel(2.5), 150);
}

// A 16 ms frame is 1000 / 16 = 62.5 per second. Averaged with the old rate 0 it gives 31.25, then
// 46.875, and each further frame halves what is left of the gap, so 30 more come close enough to
// show 62.
TEST(FrameRate, ASteady16MsFrameShows31ThenSettlesAt62) {
    double rate = SmoothedFrameRate(0.0, 16.0);
    EXPECT_EQ(int(rate), 31);
    for (int i = 0; i < 30; ++i)
        rate = SmoothedFrameRate(rate, 16.0);
    EXPECT_EQ(int(rate), 62);
}

// A "DDDA" 1.0 text of one triangle with the corners given.
std::string TriangleModel(double x0, double y0, double z0, double x1, double y1, double z1,
                          double x2, double y2, double z2) {
    // Room enough: %g writes at most 13 characters for a double, so nine of them with their blanks
    // and the fixed text stay below 256.
    char text[256];
    std::snprintf(text, sizeof text,
                  "DDDA 1.0 0 1 255 255 255 3 0 0 1 0 2 0 1 3 %g %g %g %g %g %g %g %g %g\n", x0, y0,
                  z0, x1, y1, z1, x2, y2, z2);
    return text;
}

class TerrainAndCamera : public PackFixture {
  protected:
    void SetUp() override {
        PackFixture::SetUp();
        // The store must exist before a model can be loaded into it, so the renderer is made in
        // the set-up.
        ASSERT_TRUE(ConstructRenderer());
    }
    void TearDown() override {
        DestroyRenderer();
        // The positions are global and not part of the renderer. Emptied here, they cannot pass a
        // count of 360 on to the next test.
        ResizeDimArray(CameraPositions, 0, 0, 0, 0);
        PackFixture::TearDown();
    }
};

TEST_F(TerrainAndCamera, CircleAroundTheCentreOfTheModel) {
    // The corners span 0 to 10 in X, 0 to 1 in Y and 0 to 20 in Z, so the centre is (5, 0.5, 10),
    // the middle of the box and not the mean of the corners.
    Temp.Write("Swiss_300x300.ddd", TriangleModel(0, 0, 0, 10, 1, 0, 0, 0.5, 20));
    LoadTerrainAndCamera();
    EXPECT_EQ(TerrainObject, 0);
    EXPECT_EQ(FaceCount, 1);
    EXPECT_DOUBLE_EQ(TerrainGrid.CenterX, 5.0);
    EXPECT_DOUBLE_EQ(TerrainGrid.CenterY, 0.5);
    EXPECT_DOUBLE_EQ(TerrainGrid.CenterZ, 10.0);
    EXPECT_DOUBLE_EQ(CameraHeight, 2.0);
    EXPECT_DOUBLE_EQ(HalfExtentX, 6.0);  // 1 + 10 - 5
    EXPECT_DOUBLE_EQ(HalfExtentZ, 11.0); // 1 + 20 - 10
    // The radius is the diagonal of the two half extents: 6 * 6 + 11 * 11 = 36 + 121 = 157.
    double radius = std::sqrt(157.0);
    EXPECT_DOUBLE_EQ(OrbitRadius, radius);
    ASSERT_EQ(CameraPositions.Count, 360);
    // 0 degrees on the +Z side of the centre, 90 on the +X side, 45 between.
    EXPECT_NEAR(GetDimElement(CameraPositions, 0).X, 5.0, 1e-12);
    EXPECT_NEAR(GetDimElement(CameraPositions, 0).Z, 10.0 + radius, 1e-12);
    EXPECT_NEAR(GetDimElement(CameraPositions, 90).X, 5.0 + radius, 1e-12);
    EXPECT_NEAR(GetDimElement(CameraPositions, 90).Z, 10.0, 1e-12);
    // The tolerance is wider here because 0.70710678 is the sine of 45 degrees to eight digits.
    EXPECT_NEAR(GetDimElement(CameraPositions, 45).X, 5.0 + 0.70710678 * radius, 1e-6);
    EXPECT_NEAR(GetDimElement(CameraPositions, 45).Z, 10.0 + 0.70710678 * radius, 1e-6);
    EXPECT_EQ(CameraIndex, 45);
    EXPECT_DOUBLE_EQ(IndicatedAltitude, 1930.0);
}

TEST_F(TerrainAndCamera, NoModelLeavesTheCentreAtTheOriginAndAHugeCircle) {
    // No model file was written, so the load finds nothing, the slot stays unused and the bounds
    // keep their start values.
    LoadTerrainAndCamera();
    EXPECT_EQ(FaceCount, 0);
    EXPECT_EQ(ActiveRenderer->ObjectSlots[TerrainObject].InUse, 0);
    EXPECT_EQ(TerrainGrid.CenterX, 0.0);
    EXPECT_EQ(TerrainGrid.CenterY, 0.0);
    EXPECT_EQ(TerrainGrid.CenterZ, 0.0);
    EXPECT_EQ(CameraHeight, 0.0);
    // With the maximum still at -99999999999 each half extent is about that size and negative.
    // Squaring removes the sign, which leaves the square root of two times that value; the added 1
    // vanishes within the tolerance of 1000.
    EXPECT_NEAR(OrbitRadius, std::sqrt(2.0) * 99999999999.0, 1e3);
    EXPECT_STREQ(StatisticText("Terrain min.:  ", TerrainMinY * 1852.0, " m").c_str(),
                 "Terrain min.:  -2147483648 m");
    EXPECT_EQ(CameraIndex, 45);
}

} // namespace
