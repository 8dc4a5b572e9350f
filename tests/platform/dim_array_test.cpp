// DIM rules, bounds test, bounds report lines and the failure exit of
// DimArray, over arrays of reals and a 16-byte element DIMmed in blocks of 64.
#include "platform/dim_array.h"

#include "platform/memory.h"
#include "platform/program_end.h"
#include "platform/run_status.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

namespace {

// Pins down how a DIM sizes, zeroes, keeps or releases storage, how indices become positions, and
// what a failure does to the program. Two resizers differ in policy: ResizeBlocks64 rounds in
// blocks of 64 and frees on an empty DIM, ResizeRealArray rounds in eights and keeps a small
// block. A failed access or allocation ends the process, so those tests run in a child and judge
// it by exit code and captured output. Some set ProgramShutdownHook there to act while the end is
// under way.
struct Pair {
    double A, B;
};

// The capacity comes out as (count / 64 + 1) * 64, so a count that fills its blocks exactly still
// gets one more: 64 gives 128, 360 gives 384.
void ResizeBlocks64(DimArray<Pair>& a, int32_t s1, int32_t s2, int32_t s3, int32_t s4) {
    ResizeDimStorage(a, sizeof(Pair), 64, DimRelease::FreeStorage, s1, s2, s3, s4);
}

// The count multiplies the nonzero sizes, while the strides are running products that a zero size
// turns to 0. For 2 x 0 x 4 x 0 the count is 8, the strides are 2, 0, 0, and the dimension count
// is 3, the place of the last nonzero size.
struct ShapeCase {
    int32_t size[4];
    int32_t count, capacity, dimensions, stride1, stride2, stride3;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.size[0] << " x " << c.size[1] << " x " << c.size[2] << " x " << c.size[3];
}

class Blocks64Shape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Blocks64Shape, HeaderAndZeroedStorage) {
    const ShapeCase& c = GetParam();
    DimArray<Pair> a;
    ResizeBlocks64(a, c.size[0], c.size[1], c.size[2], c.size[3]);
    EXPECT_EQ(a.Count, c.count);
    EXPECT_EQ(a.Capacity, c.capacity);
    EXPECT_EQ(a.DimensionCount, c.dimensions);
    EXPECT_EQ(a.Stride1, c.stride1);
    EXPECT_EQ(a.Stride2, c.stride2);
    EXPECT_EQ(a.Stride3, c.stride3);
    EXPECT_EQ(a.Size1, c.size[0] > 0 ? c.size[0] : 0);
    EXPECT_EQ(a.Size2, c.size[1]);
    EXPECT_EQ(a.Size3, c.size[2]);
    EXPECT_EQ(a.Size4, c.size[3]);
    EXPECT_EQ(a.Elements == nullptr, c.capacity == 0);
    // Fresh storage is zero over its whole capacity, beyond Count too.
    for (int32_t k = 0; k < a.Capacity; ++k)
        ASSERT_TRUE(a.Data()[k].A == 0.0 && a.Data()[k].B == 0.0) << "element " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Blocks64Shape,
    ::testing::Values(
        ShapeCase{{360, 0, 0, 0}, 360, 384, 1, 360, 0, 0},
        ShapeCase{{1201, 1201, 0, 0}, 1442401, 1442432, 2, 1201, 1442401, 0},
        ShapeCase{{64, 0, 0, 0}, 64, 128, 1, 64, 0, 0}, ShapeCase{{1, 0, 0, 0}, 1, 64, 1, 1, 0, 0},
        ShapeCase{{2, 3, 4, 5}, 120, 128, 4, 2, 6, 24}, ShapeCase{{2, 0, 4, 0}, 8, 64, 3, 2, 0, 0},
        ShapeCase{{0, 0, 0, 0}, 0, 0, 0, 0, 0, 0}, ShapeCase{{-5, 0, 0, 0}, 0, 0, 0, 0, 0, 0}));

TEST(DimArray, RedimToFewerElementsKeepsStorageAndZeroesOnlyThoseInUse) {
    DimArray<Pair> a;
    ResizeBlocks64(a, 360, 0, 0, 0);
    Pair* storage = a.Data();
    // Marks the spare elements as well, so that a clear reaching past the new count shows up.
    for (int32_t k = 0; k < a.Capacity; ++k)
        storage[k] = Pair{double(k), 1.0};
    // 100 elements alone would get 128, but the 384 already held are enough and stay.
    ResizeBlocks64(a, 100, 0, 0, 0);
    EXPECT_EQ(a.Data(), storage);
    EXPECT_EQ(a.Capacity, 384);
    EXPECT_EQ(a.Count, 100);
    for (int32_t k = 0; k < 100; ++k)
        ASSERT_EQ(a.Data()[k].A, 0.0);
    for (int32_t k = 100; k < 384; ++k)
        ASSERT_EQ(a.Data()[k].A, double(k)) << "element " << k << " must keep its value";
}

TEST(DimArray, RedimBeyondCapacityObtainsNewZeroedStorage) {
    DimArray<Pair> a;
    ResizeBlocks64(a, 10, 0, 0, 0);
    a.Data()[3].A = 5.0;
    // 65 exceeds the 64 held, so storage of (65 / 64 + 1) * 64 = 128 replaces it, and the 5.0 is
    // not carried over.
    ResizeBlocks64(a, 65, 0, 0, 0);
    EXPECT_EQ(a.Capacity, 128);
    for (int32_t k = 0; k < 128; ++k)
        ASSERT_EQ(a.Data()[k].A, 0.0);
}

TEST(DimArray, FirstDimensionOfZeroOrLessReleasesViewerStorage) {
    for (int32_t first : {0, -5}) {
        DimArray<Pair> a;
        ResizeBlocks64(a, 360, 0, 0, 0);
        ResizeBlocks64(a, first, 0, 0, 0);
        EXPECT_EQ(a.Elements, nullptr);
        EXPECT_EQ(a.Capacity, 0);
        EXPECT_EQ(a.Count, 0);
        EXPECT_EQ(a.DimensionCount, 0);
        EXPECT_EQ(a.Size1, 0);
    }
}

TEST(RealArray, DimsInBlocksOfEight) {
    RealArray a;
    // 27 elements give (27 / 8 + 1) * 8 = 32.
    ResizeRealArray(a, 3, 9, 0, 0);
    EXPECT_EQ(a.Count, 27);
    EXPECT_EQ(a.Capacity, 32);
    EXPECT_EQ(a.DimensionCount, 2);
    EXPECT_EQ(a.Stride1, 3);
    for (int32_t k = 0; k < 32; ++k)
        ASSERT_EQ(a.Data()[k], 0.0);
    a.Data()[26] = 4.0;
    ResizeRealArray(a, 3, 9, 0, 0);
    EXPECT_EQ(a.Data()[26], 0.0) << "a DIM never keeps contents";
    // 8 elements fit the 32 held; the 40 asked for next do not and give 48.
    ResizeRealArray(a, 8, 0, 0, 0);
    EXPECT_EQ(a.Capacity, 32);
    ResizeRealArray(a, 40, 0, 0, 0);
    EXPECT_EQ(a.Capacity, 48);
}

TEST(RealArray, FirstDimensionOfZeroOrLessGivesAFreshBlockOfEightZeros) {
    for (int32_t first : {0, -1}) {
        RealArray a;
        ResizeRealArray(a, 100, 0, 0, 0);
        // Nines over the old block would betray storage that was reused without clearing.
        for (int32_t k = 0; k < a.Capacity; ++k)
            a.Data()[k] = 9.0;
        ResizeRealArray(a, first, 0, 0, 0);
        ASSERT_NE(a.Elements, nullptr);
        EXPECT_EQ(a.Capacity, 8);
        EXPECT_EQ(a.Count, 0);
        EXPECT_EQ(a.DimensionCount, 0);
        for (int32_t k = 0; k < 8; ++k)
            ASSERT_EQ(a.Data()[k], 0.0);
    }
}

TEST(DimArray, ElementPositionFollowsStrides) {
    RealArray a;
    ResizeRealArray(a, 3, 9, 0, 0);
    for (int32_t j = 0; j < 3; ++j)
        for (int32_t k = 0; k < 9; ++k)
            ASSERT_TRUE(SetDimElement(a, j, k, j * 10.0 + k));
    // The first index runs fastest: the position is j + Stride1 * k, so (2, 4) lies at 14.
    EXPECT_EQ(a.Data()[2 + 3 * 4], 24.0);
    EXPECT_EQ(GetDimElement(a, 1, 8), 18.0);
}

TEST(DimArray, NegativeFirstIndexCountsFromTheEnd) {
    DimArray<Pair> a;
    ResizeBlocks64(a, 360, 0, 0, 0);
    // A negative first index has the size added once: -1 becomes 359 and -360 becomes 0.
    EXPECT_EQ(DimElement(a, -1), a.Data() + 359);
    EXPECT_EQ(DimElement(a, -360), a.Data());
    EXPECT_EQ(DimElement(a, 0, 0), a.Data()) << "j = 0 passes in an unused dimension";
}

struct ReportCase {
    const char* name;
    int32_t size1, size2, i, j;
    const char* bounds;
    const char* access;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}

class BoundsReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(BoundsReport, LinesShowSizesAndIndices) {
    const ReportCase& c = GetParam();
    DimArray<Pair> a;
    if (c.size1 > 0)
        ResizeBlocks64(a, c.size1, c.size2, 0, 0);
    // The last argument picks sizes or indices. The line shows the index as passed, so -40 is not
    // wrapped here, and a one-dimensional array leaves out j.
    EXPECT_EQ(ArrayBoundsLine(a, c.i, c.j, false), c.bounds);
    EXPECT_EQ(ArrayBoundsLine(a, c.i, c.j, true), c.access);
}

// Numbers are padded to four places, and a longer one such as 123456 is printed in full.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundsReport,
    ::testing::Values(
        ReportCase{"PastEnd", 360, 0, 360, 0, "bounds: [ 360]\n", "access: [ 360]\n"},
        ReportCase{"Negative", 360, 0, -40, 0, "bounds: [ 360]\n", "access: [ -40]\n"},
        ReportCase{"Grid", 1201, 1201, 5, 1300, "bounds: [1201][1201]\n", "access: [   5][1300]\n"},
        ReportCase{"NeverDimmed", 0, 0, 0, 0, "bounds: [   0]\n", "access: [   0]\n"},
        ReportCase{"Wide", 5, 0, 123456, 0, "bounds: [   5]\n", "access: [123456]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
    const char* name;
    int32_t size1, size2, i, j;
    const char* err;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedAccess : public ::testing::TestWithParam<FailCase> {};

// The access runs in a child: it must write the two lines, end with "exit"
// and exit code 1, and never return to its caller.
TEST_P(FailedAccess, ReportsAndEndsTheProgram) {
    const FailCase& c = GetParam();
    ChildResult r = RunInChild([&] {
        DimArray<Pair> a;
        if (c.size1 > 0)
            ResizeBlocks64(a, c.size1, c.size2, 0, 0);
        DimElement(a, c.i, c.j);
        // Reached only if the access returns; the extra text would then break the comparison of
        // r.Err.
        std::fprintf(stderr, "returned with status %d\n", RunStatus.ErrorCode);
    });
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "exit\n");
    EXPECT_EQ(r.Err, c.err);
}

// The report comes after the wrap: -400 + 360 = -40. A second index is not wrapped, so -1 fails,
// and j = 1 fails in an unused dimension although the line does not show it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedAccess,
    ::testing::Values(
        FailCase{"PastEnd", 360, 0, 360, 0, "bounds: [ 360]\naccess: [ 360]\n"},
        FailCase{"BeforeStartAfterWrap", 360, 0, -400, 0, "bounds: [ 360]\naccess: [ -40]\n"},
        FailCase{"SecondIndexOutside", 1201, 1201, 5, 1300,
                 "bounds: [1201][1201]\naccess: [   5][1300]\n"},
        FailCase{"SecondIndexNegative", 3, 9, 1, -1,
                 "bounds: [   3][   9]\naccess: [   1][  -1]\n"},
        FailCase{"SecondIndexInUnusedDimension", 360, 0, 1, 1, "bounds: [ 360]\naccess: [   1]\n"},
        FailCase{"NoStorage", 0, 0, 0, 0, "bounds: [   0]\naccess: [   0]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FailedAccess, SetsStatusNineBeforeTheEnd) {
    ChildResult r = RunInChild([] {
        // The hook runs after the report lines and before the process ends, which is how the
        // status can be seen.
        ProgramShutdownHook = [] { std::fprintf(stderr, "status %d\n", RunStatus.ErrorCode); };
        RealArray a;
        ResizeRealArray(a, 3, 9, 0, 0);
        GetDimElement(a, 3, 0);
    });
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err, "bounds: [   3][   9]\naccess: [   3][   0]\nstatus 9\n");
}

TEST(FailedAccess, ReturnsNullWithoutTouchingWhenTheEndIsUnderWay) {
    ChildResult r = RunInChild([] {
        ProgramShutdownHook = [] {
            RealArray a;
            ResizeRealArray(a, 2, 0, 0, 0);
            // Index 2 is one past the end. The program is already ending, so the access reports
            // and comes back instead of ending it again, and the write gives false.
            bool written = SetDimElement(a, 2, 0, 1.0);
            std::fprintf(stderr, "written %d\n", written ? 1 : 0);
        };
        EndProgram();
    });
    EXPECT_EQ(r.ExitCode, 1) << "a failed access during the end still makes it a failed end";
    EXPECT_EQ(r.Out, "exit\n");
    EXPECT_EQ(r.Err, "bounds: [   2]\naccess: [   2]\nwritten 0\n");
}

TEST(DimArray, StorageThatCannotBeHadEndsWithStatusSeven) {
    for (bool tooManyForInt32 : {false, true}) {
        ChildResult r = RunInChild([&] {
            ProgramShutdownHook = [] { std::fprintf(stderr, "status %d\n", RunStatus.ErrorCode); };
            DimArray<Pair> a;
            if (tooManyForInt32) {
                // 65536 * 65536 is 2^32, which a 32-bit count would wrap to 0.
                ResizeBlocks64(a, 65536, 65536, 0, 0);
            } else {
                // 1000 elements round up to 1024 of 16 bytes, 16384 in all, above this limit.
                AllocationLimitBytes = 1024;
                ResizeBlocks64(a, 1000, 0, 0, 0);
            }
        });
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_EQ(r.Out, "exit\n");
        EXPECT_EQ(r.Err, "status 7\n");
    }
}

TEST(DimArray, MoveHandsTheStorageOver) {
    RealArray a;
    ResizeRealArray(a, 5, 0, 0, 0);
    void* storage = a.Elements;
    RealArray b(std::move(a));
    EXPECT_EQ(b.Elements, storage);
    EXPECT_EQ(b.Count, 5);
    // Both arrays are destroyed at the end of the test, so just one may own the block.
    EXPECT_EQ(a.Elements, nullptr);
    EXPECT_EQ(a.Count, 0);
}

} // namespace
