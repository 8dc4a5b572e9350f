// Terrain bounds of models loaded through the object store from small
// "DDDA" text files: one face, one point, start values with no model, and
// frame 0 alone measured.
#include "objects/object_loading.h"
#include "objects/object_table.h"
#include "packs/pack_test_support.h"
#include "viewer/elevation_grid.h"
#include "viewer/terrain_bounds.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A "DDDA" 1.0 text with one face of three corners on nodes 0, 1, 2 and a
// frame of three nodes for each corner triple given.
std::string OneFaceModel(const std::vector<std::array<double, 9>>& frames) {
    // The face is written as three numbers, its corner count 3 and the node indexes 0, 1, 2, each
    // followed by a 0. The frame count comes last, ahead of the frames themselves.
    std::string text = "DDDA 1.0 0 1 200 100 50 3 0 0 1 0 2 0 " + std::to_string(frames.size());
    for (const auto& f : frames) {
        // Each frame starts with its own node count, then lists x, y, z for node after node.
        text += " 3";
        for (double v : f) {
            char number[40];
            // Nine significant digits are enough to bring a 32-bit float back exactly. Large
            // values come out with an exponent, -4e11 as "-4e+11", and the longest result fits
            // well within 40 characters.
            std::snprintf(number, sizeof number, " %.9g", v);
            text += number;
        }
    }
    return text + "\n";
}

class TerrainBounds : public PackFixture {
  protected:
    void SetUp() override {
        PackFixture::SetUp();
        ASSERT_TRUE(ConstructRenderer());
        // No test expects a centre of 7, so a centre that ComputeTerrainBounds fails to write is
        // noticed.
        TerrainGrid.CenterX = TerrainGrid.CenterY = TerrainGrid.CenterZ = 7.0;
    }
    void TearDown() override {
        DestroyRenderer();
        PackFixture::TearDown();
    }
    void Load(const std::string& text) {
        Temp.Write("terrain.ddd", text);
        LoadObjectFile("terrain.ddd", Slot);
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_EQ(ActiveRenderer->ObjectSlots[Slot].InUse, 1);
    }
    static constexpr int32_t Slot = 3;
};

TEST_F(TerrainBounds, OneFaceGivesEveryBoundFromItsCorners) {
    // The corners are (1.5, -2, 10), (4, 3, -1) and (-0.5, 8, 2), so each axis takes its minimum
    // and maximum from different corners. The centre is the midpoint of the bounds, not the mean
    // of the corners: x gives (-0.5 + 4) / 2 = 1.75.
    Load(OneFaceModel({{1.5, -2, 10, 4, 3, -1, -0.5, 8, 2}}));
    ComputeTerrainBounds(Slot);
    EXPECT_EQ(FaceCount, 1);
    EXPECT_EQ(TerrainMinX, -0.5);
    EXPECT_EQ(TerrainMaxX, 4.0);
    EXPECT_EQ(TerrainMinY, -2.0);
    EXPECT_EQ(TerrainMaxY, 8.0);
    EXPECT_EQ(TerrainMinZ, -1.0);
    EXPECT_EQ(TerrainMaxZ, 10.0);
    EXPECT_EQ(TerrainGrid.CenterX, 1.75);
    EXPECT_EQ(TerrainGrid.CenterY, 3.0);
    EXPECT_EQ(TerrainGrid.CenterZ, 4.5);
}

TEST_F(TerrainBounds, CornersAtOnePointGiveThatPoint) {
    Load(OneFaceModel({{2.25, 0.125, -3, 2.25, 0.125, -3, 2.25, 0.125, -3}}));
    ComputeTerrainBounds(Slot);
    EXPECT_EQ(TerrainMinX, 2.25);
    EXPECT_EQ(TerrainMaxX, 2.25);
    EXPECT_EQ(TerrainMinY, 0.125);
    EXPECT_EQ(TerrainMaxY, 0.125);
    EXPECT_EQ(TerrainMinZ, -3.0);
    EXPECT_EQ(TerrainMaxZ, -3.0);
    EXPECT_EQ(TerrainGrid.CenterX, 2.25);
    EXPECT_EQ(TerrainGrid.CenterZ, -3.0);
}

TEST_F(TerrainBounds, OnlyFrameZeroIsMeasured) {
    // Frame 1 reaches from -50 to 90 on each axis and would widen every bound if it were read.
    Load(OneFaceModel({{0, 0, 0, 1, 1, 1, 2, 2, 2}, {-50, -50, -50, 90, 90, 90, 0, 0, 0}}));
    ComputeTerrainBounds(Slot);
    EXPECT_EQ(TerrainMinX, 0.0);
    EXPECT_EQ(TerrainMaxX, 2.0);
    EXPECT_EQ(TerrainMaxZ, 2.0);
}

TEST_F(TerrainBounds, ManyFacesAllCount) {
    // Two faces over four nodes of a unit square tilted in y.
    Load("DDDA 1.0 0 2 0 200 0 3 0 0 1 0 2 0 0 200 0 3 0 0 2 0 3 0 1 "
         "4 0 0 0 1 0.5 0 1 1 1 0 0.25 1\n");
    ComputeTerrainBounds(Slot);
    // The faces share nodes 0 and 2, so the count is of faces, not of distinct nodes.
    EXPECT_EQ(FaceCount, 2);
    EXPECT_EQ(TerrainMinY, 0.0);
    EXPECT_EQ(TerrainMaxY, 1.0);
    EXPECT_EQ(TerrainMaxZ, 1.0);
    EXPECT_EQ(TerrainGrid.CenterY, 0.5);
}

TEST_F(TerrainBounds, NoModelKeepsTheStartValuesAndCentresAtZero) {
    LoadObjectFile("missing.ddd", Slot);
    ComputeTerrainBounds(Slot);
    EXPECT_EQ(FaceCount, 0);
    // Each maximum starts far below zero and each minimum equally far above, so the first ordinary
    // coordinate replaces both. With no face they stay crossed, and their midpoint is exactly 0.
    EXPECT_EQ(TerrainMaxX, -99999999999.0);
    EXPECT_EQ(TerrainMinX, 99999999999.0);
    EXPECT_EQ(TerrainMaxY, -99999999999.0);
    EXPECT_EQ(TerrainMinZ, 99999999999.0);
    EXPECT_EQ(TerrainGrid.CenterX, 0.0);
    EXPECT_EQ(TerrainGrid.CenterY, 0.0);
    EXPECT_EQ(TerrainGrid.CenterZ, 0.0);
    // A slot number outside the table is treated like an empty slot.
    ComputeTerrainBounds(-1);
    EXPECT_EQ(FaceCount, 0);
}

TEST_F(TerrainBounds, FarCoordinatesNeverCrossTheStartValues) {
    // Every x below the maximum's start and above the minimum's start.
    Load(OneFaceModel({{-2e11, 0, 0, -3e11, 0, 0, -4e11, 0, 0}}));
    ComputeTerrainBounds(Slot);
    EXPECT_EQ(TerrainMaxX, -99999999999.0) << "no x is above the start of the maximum";
    // The tolerance leaves room for rounding: near 4e11 neighbouring 32-bit floats lie 32768
    // apart.
    EXPECT_NEAR(TerrainMinX, -4e11, 1e5);
    Load(OneFaceModel({{2e11, 0, 0, 3e11, 0, 0, 4e11, 0, 0}}));
    ComputeTerrainBounds(Slot);
    // The previous run left -4e11 here, so this also shows that every computation begins again
    // from the start values.
    EXPECT_EQ(TerrainMinX, 99999999999.0) << "no x is below the start of the minimum";
}

} // namespace
