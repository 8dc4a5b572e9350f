// The program's settings, build information, static globals, end hook and
// named callbacks.
#include "packs/pack_test_support.h"
#include "platform/engine_settings.h"
#include "viewer/elevation_grid.h"
#include "viewer/file_channels.h"
#include "viewer/program_entry.h"
#include "viewer/viewer_arrays.h"

#include <gtest/gtest.h>
#include <regex.h>

namespace {

// Checks program start and end through state that the whole process shares: settings, stored
// arguments, terrain and camera arrays, and file channels. The settings and globals tests first
// give that state values the call has to change, so a field left untouched shows up.
// InitProgramGlobals takes a direction and a priority: 1 zeroes the globals, 0 releases their
// storage, and both act only with 0xFFFF. Since the globals outlive a test, their fixture releases
// them after each one.
TEST(ProgramSettings, AreTheViewersSevenValuesAndItsName) {
    EngineSettings = EngineSettingsRecord{};
    EngineSettings.WindowWidth = 1;
    EngineSettings.HidePointerAtStart = 0;
    AssignText(GetProjectName(), "old");
    ApplyProgramSettings();
    EXPECT_EQ(EngineSettings.WindowWidth, 800);
    EXPECT_EQ(EngineSettings.WindowHeight, 480);
    EXPECT_EQ(EngineSettings.FullScreen, 0);
    EXPECT_EQ(EngineSettings.HidePointerAtStart, 1);
    EXPECT_EQ(EngineSettings.FrameRateSetting, -1);
    EXPECT_EQ(EngineSettings.DebugSwitch, 0);
    EXPECT_EQ(EngineSettings.MultisampleCount, 0);
    EXPECT_STREQ(GetProjectName().c_str(), "SKERRY");
    // A second call must replace the name, not append to it.
    ApplyProgramSettings();
    EXPECT_STREQ(GetProjectName().c_str(), "SKERRY");
}

// Whole-text match with a POSIX extended expression.
bool MatchesWhole(const std::string& text, const char* pattern) {
    // regexec finds a match anywhere in the text, so the whole-text rule rests on the ^ and $ in
    // the caller's pattern. A pattern that does not compile counts as no match and leaves nothing
    // to free.
    regex_t re;
    if (regcomp(&re, pattern, REG_EXTENDED | REG_NOSUB) != 0)
        return false;
    bool ok = regexec(&re, text.c_str(), 0, nullptr, 0) == 0;
    regfree(&re);
    return ok;
}

TEST(BuildInformation, StampHostAndVersion) {
    std::string stamp = GetBuildStamp().c_str();
    // Eleven characters of date, a dash and eight of time make 20; a day below 10 is padded with a
    // blank, which keeps the length fixed.
    EXPECT_EQ(stamp.size(), 20u);
    EXPECT_TRUE(MatchesWhole(stamp,
                             "^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] "
                             "[0-9]{4}-[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$"))
        << stamp;
    EXPECT_TRUE(MatchesWhole(GetBuildHostId().c_str(), "^[0-9a-f]{8}$"))
        << GetBuildHostId().c_str();
    EXPECT_STREQ(GetProgramVersion().c_str(), "000.001");
    EXPECT_EQ(ReturnZeroFunction(), 0.0);
}

TEST(CommandLine, IsTheArgumentsJoinedWithBlanks) {
    const char* argv[] = {"/opt/skerry/skerry", "-x", "two words"};
    SetProcessArguments(3, argv);
    // The blank inside the last argument is not quoted, so the joined text no longer tells where
    // one argument ends.
    EXPECT_STREQ(ProcessCommandLine(), "/opt/skerry/skerry -x two words");
    // The count alone decides how much is joined: argv still holds three strings and has no null
    // pointer at its end.
    SetProcessArguments(0, argv);
    EXPECT_STREQ(ProcessCommandLine(), "");
    EXPECT_EQ(JoinArguments(3, argv, 1), "-x two words") << "what follows the program name";
    EXPECT_EQ(JoinArguments(1, argv, 1), "");
}

TEST(NamedCallbacks, TheTableHoldsOnlyItsEnd) {
    // A null Function in entry 0 ends the table at once, so each lookup below must give null, for
    // the empty name and a null pointer too.
    EXPECT_EQ(NamedCallbackTable[0].Function, nullptr);
    for (const char* name : {"VZ_ON_QUIT", "VZ_ON_PAUSE", "VZ_ON_RESUME", "VZ_WIN32_MSG", ""})
        EXPECT_EQ(FindNamedCallback(name), nullptr) << name;
    EXPECT_EQ(FindNamedCallback(nullptr), nullptr);
}

class ProgramGlobals : public ::testing::Test {
  protected:
    void SetUp() override {
        TerrainGrid.IsSetUp = 1;
        TerrainGrid.Size = 2;
        TerrainGrid.MinElevation = -3;
        TerrainGrid.MaxElevation = 9;
        TerrainGrid.CenterX = TerrainGrid.CenterY = TerrainGrid.CenterZ = 4.5;
        // Size 2 goes with 3 x 3 cells, one more per side, as SizeElevationGrid also dimensions
        // them.
        ResizeDimArray(TerrainGrid.Cells, 3, 3, 0, 0);
        ResizeDimArray(CameraPositions, 360, 0, 0, 0);
    }
    void TearDown() override { InitProgramGlobals(0, 0xFFFF); }
};

TEST_F(ProgramGlobals, ActOnlyForTheirPriority) {
    // The first call has the set-up direction and the second the release direction, each with
    // another priority; neither may touch the values from SetUp.
    InitProgramGlobals(1, 0xFFFE);
    InitProgramGlobals(0, 0);
    EXPECT_EQ(TerrainGrid.Size, 2);
    EXPECT_NE(TerrainGrid.Cells.Elements, nullptr);
    EXPECT_NE(CameraPositions.Elements, nullptr);
}

TEST_F(ProgramGlobals, SetUpZeroesEveryField) {
    InitProgramGlobals(1, 0xFFFF);
    EXPECT_EQ(TerrainGrid.IsSetUp, 0);
    EXPECT_EQ(TerrainGrid.Size, 0);
    EXPECT_EQ(TerrainGrid.MinElevation, 0);
    EXPECT_EQ(TerrainGrid.MaxElevation, 0);
    EXPECT_EQ(TerrainGrid.CenterX, 0.0);
    EXPECT_EQ(TerrainGrid.CenterY, 0.0);
    EXPECT_EQ(TerrainGrid.CenterZ, 0.0);
    EXPECT_EQ(TerrainGrid.Cells.Elements, nullptr);
    EXPECT_EQ(TerrainGrid.Cells.Count, 0);
    EXPECT_EQ(CameraPositions.Elements, nullptr);
    EXPECT_EQ(CameraPositions.Count, 0);
}

TEST_F(ProgramGlobals, ReleaseFreesBothStorages) {
    // Release must also reset the pointers to null, because the second call here and the one in
    // TearDown go over the same arrays again.
    InitProgramGlobals(0, 0xFFFF);
    EXPECT_EQ(CameraPositions.Elements, nullptr);
    EXPECT_EQ(TerrainGrid.Cells.Elements, nullptr);
    InitProgramGlobals(0, 0xFFFF); // again: nothing left to free
    EXPECT_EQ(TerrainGrid.Cells.Elements, nullptr);
}

class EndHook : public PackFixture {};

TEST_F(EndHook, ClosesEveryOpenChannel) {
    Temp.Write("a.txt", "one\n");
    Temp.Write("b.txt", "two\n");
    ASSERT_TRUE(OpenChannelOnFile(0, EngineString("a.txt"), 1));
    // Channels 0 and 7 leave a gap between them, so closing must not stop at the first channel
    // that is not open.
    ASSERT_TRUE(OpenChannelOnFile(7, EngineString("b.txt"), 1));
    CloseFilesAndEndHook();
    for (int32_t c = 0; c < FileChannelCount; ++c)
        EXPECT_FALSE(IsChannelOpen(c)) << c;
    EXPECT_EQ(FindFreeFileChannel(), 0);
}

} // namespace
