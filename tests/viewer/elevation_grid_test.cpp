// Sizing, elevation range and the in-place smoothing pass of the grid.
#include "viewer/elevation_grid.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks three operations on a grid of (Size + 1) x (Size + 1) cells: sizing, which zeroes the
// cells, the search for lowest and highest Z, and one smoothing pass. The tests write Z straight
// into the cells, through this reference or through the flat data, run one operation and compare.
// Smoothing reads and writes the same cells, so its results depend on the order in which they are
// visited.
int32_t& Z(ElevationGrid& g, int32_t i, int32_t j) {
    return DimElement(g.Cells, i, j)->Z;
}

TEST(SizeElevationGrid, ViewerGridOf1200) {
    ElevationGrid g;
    SizeElevationGrid(g, 1200);
    EXPECT_EQ(g.Size, 1200);
    EXPECT_EQ(g.IsSetUp, 1);
    EXPECT_EQ(g.Cells.Count, 1201 * 1201);
    EXPECT_EQ(g.Cells.Size1, 1201);
    EXPECT_EQ(g.Cells.Size2, 1201);
    // Runs to Capacity rather than Count, so spare elements beyond the grid's own cells must be
    // zero too.
    for (int32_t k = 0; k < g.Cells.Capacity; ++k) {
        const GridCell& c = g.Cells.Data()[k];
        ASSERT_TRUE(c.X == 0.0 && c.Y == 0.0 && c.Z == 0) << k;
    }
    EXPECT_EQ(g.CenterX, 0.0);
}

TEST(SizeElevationGrid, ResizingZeroesTheCells) {
    ElevationGrid g;
    SizeElevationGrid(g, 2);
    Z(g, 1, 1) = 5;
    SizeElevationGrid(g, 2);
    EXPECT_EQ(Z(g, 1, 1), 0);
}

struct RangeCase {
    const char* name;
    std::vector<int32_t> values; // cycled over the cells of a grid of Size 2
    int32_t min, max;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ElevationRange : public ::testing::TestWithParam<RangeCase> {};

// The void value -32768 is passed over for the minimum but still counts for the maximum. In
// AllVoid the minimum therefore keeps its start value 32000, while the maximum rises from -99999
// to -32768.
TEST_P(ElevationRange, SkipsTheVoidValueForTheMinimumOnly) {
    const RangeCase& c = GetParam();
    ElevationGrid g;
    SizeElevationGrid(g, 2);
    for (int32_t k = 0; k < 9; ++k)
        g.Cells.Data()[k].Z = c.values[std::size_t(k) % c.values.size()];
    ComputeElevationRange(g);
    EXPECT_EQ(g.MinElevation, c.min);
    EXPECT_EQ(g.MaxElevation, c.max);
}

// AboveStartLow holds nothing below 32000, so the minimum stays at 32000 although no cell has that
// value.
INSTANTIATE_TEST_SUITE_P(Cases, ElevationRange,
                         ::testing::Values(RangeCase{"Mixed", {-32768, 5, 7}, 5, 7},
                                           RangeCase{"AllVoid", {-32768}, 32000, -32768},
                                           RangeCase{"AllZero", {0}, 0, 0},
                                           RangeCase{
                                               "AboveStartLow", {32001, 40000}, 32000, 40000}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no cell to visit, both results are the bare start values of the search.
TEST(ElevationRange, NegativeSizeVisitsNoCell) {
    ElevationGrid g;
    SizeElevationGrid(g, -1);
    ComputeElevationRange(g);
    EXPECT_EQ(g.MinElevation, 32000);
    EXPECT_EQ(g.MaxElevation, -99999);
}

TEST(SmoothElevationGrid, SizeTwoChangesTheMiddleCellOnly) {
    ElevationGrid g;
    SizeElevationGrid(g, 2);
    for (int32_t k = 0; k < 9; ++k)
        g.Cells.Data()[k].Z = 100 + k;
    Z(g, 0, 1) = 10;
    Z(g, 2, 1) = 20;
    Z(g, 1, 0) = 7;
    Z(g, 1, 2) = 0;
    // One below 32000, the height from which a cell is left alone, so this cell is still smoothed.
    Z(g, 1, 1) = 31999;
    std::vector<int32_t> before;
    for (int32_t k = 0; k < 9; ++k)
        before.push_back(g.Cells.Data()[k].Z);
    SmoothElevationGrid(g);
    // h = (10 + 20) / 2 = 15 and g = (7 + 0) / 2 = 3, so Z = (15 + 3) / 2 = 9. The cell's own
    // 31999 has no part in it.
    EXPECT_EQ(Z(g, 1, 1), 9); // h = 15, g = 3
    for (int32_t k = 0; k < 9; ++k) {
        if (k != 1 + 1 * 3) {
            EXPECT_EQ(g.Cells.Data()[k].Z, before[std::size_t(k)]) << k;
        }
    }
}

struct TruncCase {
    int32_t up, down, left, right, expected;
};

class SmoothTruncation : public ::testing::TestWithParam<TruncCase> {};

// Each of the three halvings drops its fraction toward zero. For -3 and 0, h is -1 where rounding
// down would give -2; for h = -3 and g = -4 the result is -7 / 2 = -3, not -4.
TEST_P(SmoothTruncation, TowardZeroAtEachStep) {
    const TruncCase& c = GetParam();
    ElevationGrid g;
    SizeElevationGrid(g, 2);
    Z(g, 0, 1) = c.up;
    Z(g, 2, 1) = c.down;
    Z(g, 1, 0) = c.left;
    Z(g, 1, 2) = c.right;
    SmoothElevationGrid(g);
    EXPECT_EQ(Z(g, 1, 1), c.expected);
}

// In the last case up + down exceeds int32. A wrapped sum would be -2 and h = -1; the expected
// 1073741823 needs h = 2147483647, so the sum must be formed in a wider type.
INSTANTIATE_TEST_SUITE_P(Cases, SmoothTruncation,
                         ::testing::Values(TruncCase{3, 3, 4, 4, 3},      // h 3, g 4
                                           TruncCase{-3, -3, -4, -4, -3}, // h -3, g -4
                                           TruncCase{-3, 0, 0, 0, 0},     // h -1, g 0
                                           TruncCase{-3, 0, -3, 0, -1},   // h -1, g -1
                                           TruncCase{2147483647, 2147483647, 0, 0, 1073741823}));

TEST(SmoothElevationGrid, WorksInPlaceInItsOrder) {
    ElevationGrid g;
    SizeElevationGrid(g, 3);
    // Were the pass to work from a copy of the old heights, [2][1] and [1][2] would have four zero
    // neighbours and stay 0.
    Z(g, 0, 1) = 100; // [1][1] becomes (50 + 0) / 2 = 25 ...
    SmoothElevationGrid(g);
    EXPECT_EQ(Z(g, 1, 1), 25);
    // ... and [2][1] already sees the new [1][1]: h = 12, g = 0, Z = 6.
    EXPECT_EQ(Z(g, 2, 1), 6);
    // [1][2] sees the new [1][1] along j: h = 0, g = 12, Z = 6.
    EXPECT_EQ(Z(g, 1, 2), 6);
}

TEST(SmoothElevationGrid, SmallGridsAndHighCellsStay) {
    // Sizes 0 and 1 have edge cells alone, with no cell that has all four neighbours.
    for (int32_t n : {0, 1}) {
        ElevationGrid g;
        SizeElevationGrid(g, n);
        Z(g, 0, 0) = 50;
        SmoothElevationGrid(g);
        EXPECT_EQ(Z(g, 0, 0), 50);
    }
    ElevationGrid g;
    SizeElevationGrid(g, 2);
    // Exactly at the limit, so it stays. Smoothed, it would become 2: h = 5, g = 0, 5 / 2 = 2.
    Z(g, 1, 1) = 32000;
    Z(g, 0, 1) = 10;
    SmoothElevationGrid(g);
    EXPECT_EQ(Z(g, 1, 1), 32000);
}

TEST(SmoothElevationGrid, UnsizedGridDoesNothing) {
    ElevationGrid g;
    SmoothElevationGrid(g);
    EXPECT_EQ(g.Cells.Elements, nullptr);
}

} // namespace
