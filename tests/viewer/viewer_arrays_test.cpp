// The viewer's arrays: DIM of the camera circle and the grid cells in blocks
// of 64, the negative-index rule, and a failed access ending the program
// with the exact report lines.
#include "platform/program_end.h"
#include "platform/run_status.h"
#include "support/child_process.h"
#include "viewer/elevation_grid.h"
#include "viewer/viewer_arrays.h"

#include <gtest/gtest.h>

namespace {

// Checks how DIM turns sizes into count, capacity and strides, and what happens when an access or
// a size cannot be served. Valid cases work on local arrays and compare fields and element
// addresses. Failing ones end the process, so they run in a child whose exit code and output the
// parent compares. The global arrays are sized only inside those children, which keeps them
// unsized for the cases that need it.
TEST(CameraPositions, DimOf360) {
    DimArray<CameraPoint> a;
    ResizeDimArray(a, 360, 0, 0, 0);
    EXPECT_EQ(a.Count, 360);
    // 360 elements need six blocks of 64, which makes 384.
    EXPECT_EQ(a.Capacity, 384);
    EXPECT_EQ(a.DimensionCount, 1);
    EXPECT_EQ(a.Size1, 360);
    EXPECT_EQ(a.Size2, 0);
    EXPECT_EQ(a.Stride1, 360);
    EXPECT_EQ(a.Stride2, 0);
    EXPECT_EQ(a.Stride3, 0);
    // The loop runs to the capacity, so the 24 spare elements must be zero too.
    for (int32_t k = 0; k < 384; ++k)
        ASSERT_TRUE(a.Data()[k].X == 0.0 && a.Data()[k].Z == 0.0);
    ASSERT_TRUE(SetDimElement(a, 359, 0, CameraPoint{1.5, 2.5}));
    // A negative index counts back from the end: -1 is 359, the element just set, and -360 is
    // element 0.
    EXPECT_EQ(DimElement(a, -1)->X, 1.5);
    EXPECT_EQ(DimElement(a, -360), a.Data());

    // Shrinking keeps the block and only lowers the count.
    ResizeDimArray(a, 100, 0, 0, 0);
    EXPECT_EQ(a.Capacity, 384);
    EXPECT_EQ(a.Count, 100);
    EXPECT_EQ(a.Data()[359].Z, 2.5) << "beyond the count the storage keeps its values";

    // A negative size releases the storage and leaves the array as if never dimensioned.
    ResizeDimArray(a, -5, 0, 0, 0);
    EXPECT_EQ(a.Elements, nullptr);
    EXPECT_EQ(a.Capacity, 0);
    EXPECT_EQ(a.DimensionCount, 0);
}

TEST(GridCells, DimOf1201By1201) {
    DimArray<GridCell> a;
    ResizeDimArray(a, 1201, 1201, 0, 0);
    EXPECT_EQ(a.Count, 1442401);
    // 1201 x 1201 cells fill 22537 blocks and part of another, so 22538 x 64 = 1442432.
    EXPECT_EQ(a.Capacity, 1442432);
    EXPECT_EQ(a.DimensionCount, 2);
    EXPECT_EQ(a.Stride1, 1201);
    EXPECT_EQ(a.Stride2, 1442401);
    EXPECT_EQ(a.Stride3, 0);
    // The first index runs fastest: cell (5, 7) lies at 5 + 7 x 1201 = 8412.
    EXPECT_EQ(DimElement(a, 5, 7), a.Data() + 5 + 7 * 1201);
}

struct ExitCase {
    const char* name;
    std::function<void()> access;
    const char* err;
};

// GoogleTest finds this by argument type when it prints a parameter, so it must stay in the
// namespace of ExitCase.
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewerFailedAccess : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ViewerFailedAccess, WritesBothLinesAndEndsWithExitOne) {
    ChildResult r = RunInChild(GetParam().access);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "exit\n");
    EXPECT_EQ(r.Err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerFailedAccess,
    ::testing::Values(ExitCase{"CameraPastEnd",
                               [] {
                                   ResizeDimArray(CameraPositions, 360, 0, 0, 0);
                                   DimElement(CameraPositions, 360);
                               },
                               "bounds: [ 360]\naccess: [ 360]\n"},
                      ExitCase{"CameraFarBeforeStart",
                               [] {
                                   ResizeDimArray(CameraPositions, 360, 0, 0, 0);
                                   // The report shows the index after the count was added: -400 +
                                   // 360 = -40, still before the start.
                                   GetDimElement(CameraPositions, -400);
                               },
                               "bounds: [ 360]\naccess: [ -40]\n"},
                      ExitCase{"CellOutsideSecondDimension",
                               [] {
                                   // A grid of size 1200 has 1201 cells a side. The first index is
                                   // valid, yet the report lists both.
                                   SizeElevationGrid(TerrainGrid, 1200);
                                   DimElement(TerrainGrid.Cells, 5, 1300);
                               },
                               "bounds: [1201][1201]\naccess: [   5][1300]\n"},
                      ExitCase{"NeverDimmed", [] { DimElement(CameraPositions, 0); },
                               "bounds: [   0]\naccess: [   0]\n"},
                      ExitCase{"RangeOfAnUnsizedGrid", [] { ComputeElevationRange(TerrainGrid); },
                               "bounds: [   0]\naccess: [   0]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewerArrays, StorageThatCannotBeHadEndsWithStatusSeven) {
    ChildResult r = RunInChild([] {
        // The hook must be set before the call, which does not return; it prints the status while
        // the program is ending.
        ProgramShutdownHook = [] { std::fprintf(stderr, "status %d\n", RunStatus.ErrorCode); };
        SizeElevationGrid(TerrainGrid, 100000); // 10^10 cells: no int32 count
    });
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "exit\n");
    EXPECT_EQ(r.Err, "status 7\n");
}

} // namespace
