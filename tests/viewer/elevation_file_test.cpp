// Filling the elevation grid from its text file, on disk or in the media
// pack: the line-to-cell order, the value rules, lines of other than three
// parts, and a file shorter than the grid (the fill stops, the program goes
// on with status 3).
#include "packs/pack_test_support.h"
#include "platform/run_status.h"
#include "support/child_process.h"
#include "viewer/elevation_grid.h"
#include "viewer/file_channels.h"

#include <gtest/gtest.h>

namespace {

// Runs LoadElevationGrid against a small text, once with the file on disk and once with it in a
// pack, and compares single cells afterwards. Place puts the text where the parameter says, a grid
// is sized and, where untouched cells matter, marked, and then the load runs. What the load
// reports is read from the global RunStatus and from the channel table. Both outlive a grid, so
// the channels are closed after each test.
class ElevationFile : public PackFixture, public ::testing::WithParamInterface<bool> {
  protected:
    // The channels are closed before the base fixture takes down what it set up, so none is still
    // open on a file or pack entry at that point.
    void TearDown() override {
        CloseAllFileChannels();
        PackFixture::TearDown();
    }
    // The file on disk, or (parameter true) only in the pack.
    void Place(const std::string& text) {
        if (GetParam())
            UsePack(WriterPack({{"grid.txt", Bytes(text)}}));
        else
            Temp.Write("grid.txt", text);
    }
    // Goes through DimElement, so i and j are checked against the grid's bounds rather than used
    // as a raw offset.
    static GridCell& Cell(ElevationGrid& g, int32_t i, int32_t j) {
        return *DimElement(g.Cells, i, j);
    }
    // Marks every cell so that an untouched one shows.
    static void Mark(ElevationGrid& g) {
        // Sizing leaves zeros and text without a number also converts to 0, so a zero could not
        // tell a skipped cell from a written one. -1 and 99 can.
        for (int32_t k = 0; k < g.Cells.Count; ++k)
            g.Cells.Data()[k] = GridCell{-1.0, -1.0, 99};
    }
};

TEST_P(ElevationFile, LineNumberGoesToCellInRowOrder) {
    std::string text;
    for (int k = 0; k < 9; ++k)
        text +=
            std::to_string(k) + "," + std::to_string(k * 10) + "," + std::to_string(k * 100) + "\n";
    Place(text);
    ElevationGrid g;
    SizeElevationGrid(g, 2);
    LoadElevationGrid(g, "grid.txt");
    EXPECT_EQ(RunStatus.ErrorCode, 0);
    EXPECT_EQ(Cell(g, 1, 0).X, 3.0);
    EXPECT_EQ(Cell(g, 1, 0).Z, 300);
    EXPECT_EQ(Cell(g, 1, 1).Y, 40.0);
    EXPECT_EQ(Cell(g, 2, 2).Z, 800);
    EXPECT_EQ(FindFreeFileChannel(), 0) << "the channel is released";
}

TEST_P(ElevationFile, ValueRulesAndOddLines) {
    // A line of other than three parts still uses up its cell: "1,2" belongs to [1][0], and the
    // next line goes to [1][1], not to [1][0] again.
    Place("10.5,20.25,-7\n" // [0][0]: Z negative becomes 0
          "1,2,3.9\n"       // [0][1]: Z 3
          "1,,5\n"          // [0][2]: Y 0
          "1,2\n"           // [1][0]: two parts, unchanged
          "1,2,3,4\n"       // [1][1]: four parts, unchanged
          "x,y,z\n"         // [1][2]: no numbers: 0, 0, 0
          "7,8,9\n"         // [2][0]
          "\n"              // [2][1]: empty, unchanged
          "4,5,6\n"         // [2][2]
          "100,100,100\n"); // beyond the cells: not read
    ElevationGrid g;
    SizeElevationGrid(g, 2);
    Mark(g);
    LoadElevationGrid(g, "grid.txt");
    EXPECT_EQ(Cell(g, 0, 0).X, 10.5);
    EXPECT_EQ(Cell(g, 0, 0).Y, 20.25);
    EXPECT_EQ(Cell(g, 0, 0).Z, 0);
    EXPECT_EQ(Cell(g, 0, 1).Z, 3);
    EXPECT_EQ(Cell(g, 0, 2).Y, 0.0);
    EXPECT_EQ(Cell(g, 0, 2).Z, 5);
    EXPECT_EQ(Cell(g, 1, 0).Z, 99);
    EXPECT_EQ(Cell(g, 1, 1).Z, 99);
    EXPECT_EQ(Cell(g, 1, 2).X, 0.0);
    EXPECT_EQ(Cell(g, 1, 2).Z, 0);
    EXPECT_EQ(Cell(g, 2, 0).Z, 9);
    EXPECT_EQ(Cell(g, 2, 1).Z, 99);
    EXPECT_EQ(Cell(g, 2, 2).Z, 6);
    EXPECT_EQ(RunStatus.ErrorCode, 0);
}

TEST_P(ElevationFile, ShortFileStopsTheFillAndTheProgramGoesOn) {
    // Five lines for nine cells, the last without a line end. It must still be read as a whole
    // line before the fill stops.
    Place("1,1,1\n2,2,2\n3,3,3\n4,4,4\n5,5,5");
    ElevationGrid g;
    SizeElevationGrid(g, 2);
    Mark(g);
    LoadElevationGrid(g, "grid.txt");
    EXPECT_EQ(RunStatus.ErrorCode, 3);
    EXPECT_EQ(Cell(g, 0, 0).Z, 1);
    EXPECT_EQ(Cell(g, 1, 1).Z, 5) << "line 4 is cell [1][1]";
    EXPECT_EQ(Cell(g, 1, 2).Z, 99) << "cells past the end stay as they were";
    EXPECT_EQ(Cell(g, 2, 2).Z, 99);
    EXPECT_EQ(FindFreeFileChannel(), 0) << "the channel is released";
}

TEST_P(ElevationFile, EmptyFileChangesNothing) {
    Place("");
    ElevationGrid g;
    // Size 1 gives four cells, yet the end of the file comes before the first of them.
    SizeElevationGrid(g, 1);
    Mark(g);
    LoadElevationGrid(g, "grid.txt");
    EXPECT_EQ(RunStatus.ErrorCode, 3);
    EXPECT_EQ(Cell(g, 0, 0).Z, 99);
}

TEST_P(ElevationFile, MissingFileLeavesTheGridAsItWas) {
    Place("1,1,1\n");
    ElevationGrid g;
    SizeElevationGrid(g, 1);
    Mark(g);
    LoadElevationGrid(g, "nothing.txt");
    EXPECT_EQ(RunStatus.ErrorCode, 3);
    EXPECT_EQ(Cell(g, 0, 0).Z, 99);
    EXPECT_EQ(FindFreeFileChannel(), 0);
}

TEST_P(ElevationFile, UnsizedGridFailsAtALineOfThreeParts) {
    Place("1,2,3\n");
    // The grid is never sized, so its cell array has no elements. The first line that splits into
    // three parts reaches for cell [0][0], which ends the program; hence the child process.
    ChildResult r = RunInChild([] {
        ElevationGrid g;
        LoadElevationGrid(g, "grid.txt");
    });
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "exit\n");
    EXPECT_EQ(r.Err, "bounds: [   0]\naccess: [   0]\n");
}

INSTANTIATE_TEST_SUITE_P(Sources, ElevationFile, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "Pack" : "Disk");
                         });

TEST(ElevationFileChannels, NoFreeChannelLeavesStatusSeven) {
    TestTempFolder temp;
    temp.Write("a.txt", "1,1,1\n");
    // Takes every channel, so the load finds none free.
    for (int32_t k = 0; k < FileChannelCount; ++k)
        ASSERT_TRUE(OpenChannelOnFile(k, temp.File("a.txt").c_str(), 1));
    ElevationGrid g;
    // Size 0 still has one cell. The file's one line would set its Z to 1, so the 0 checked below
    // shows that nothing was read.
    SizeElevationGrid(g, 0);
    RunStatus.ErrorCode = 0;
    LoadElevationGrid(g, temp.File("a.txt").c_str());
    EXPECT_EQ(RunStatus.ErrorCode, 7);
    EXPECT_EQ(DimElement(g.Cells, 0, 0)->Z, 0);
    // A plain TEST has no fixture to tidy up, and channels left open here would leave none for
    // tests that follow in this process.
    CloseAllFileChannels();
}

} // namespace
