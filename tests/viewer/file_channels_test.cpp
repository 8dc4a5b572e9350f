// The file channels over a file on disk and over a media-pack entry alike,
// the end of a file (a read past it ends the program), and the text helpers.
#include "packs/pack_test_support.h"
#include "platform/program_end.h"
#include "platform/run_status.h"
#include "support/child_process.h"
#include "viewer/file_channels.h"

#include <gtest/gtest.h>

namespace {

// Exercises the table of file channels and the text helpers for lines read through it. A channel
// is found free, opened on a name in mode 1, read line by line until its end and then released;
// failures show in the global RunStatus, 3 for the file and 7 for the channel number. The
// parameterised tests run the same steps on a disk file and on a pack entry, which must behave
// alike. The rest cover the table's limits, splitting at commas and number conversion.
enum class Source { Disk, Pack };

// Puts a text file named name where the source says: on disk in the current
// folder, or as an entry of the pack that both resolvers read.
class ChannelFixture : public PackFixture, public ::testing::WithParamInterface<Source> {
  protected:
    void TearDown() override {
        CloseAllFileChannels();
        PackFixture::TearDown();
    }
    void Place(const std::string& name, const std::string& text) {
        if (GetParam() == Source::Disk) {
            Temp.Write(name, text);
            // The pack in use does not hold the name, so the text can come from the disk file
            // alone. "other.txt" is in both packs for the test that resolves a second name.
            UsePack(WriterPack({{"other.txt", Bytes("x")}}));
        } else {
            UsePack(WriterPack({{name, Bytes(text)}, {"other.txt", Bytes("x")}}));
        }
    }
    std::vector<std::string> ReadAll(int32_t channel) {
        std::vector<std::string> lines;
        EngineString line;
        // The end is tested before each read, since reading past it ends the whole program. An
        // empty file would thus give an empty list.
        while (!IsChannelAtEnd(channel)) {
            EXPECT_TRUE(ReadChannelLine(channel, line));
            lines.push_back(line.c_str());
        }
        return lines;
    }
};

TEST_P(ChannelFixture, ReadsLinesWithoutTheirLineEnds) {
    // Covers both kinds of line end, an empty line in the middle, which must be kept, and a last
    // line that has no end at all.
    Place("lines.txt", "one\ntwo\r\n\nlast without end");
    int32_t channel = FindFreeFileChannel();
    ASSERT_EQ(channel, 0);
    ASSERT_TRUE(OpenChannelOnFile(channel, "lines.txt", 1));
    EXPECT_EQ(ReadAll(channel), (std::vector<std::string>{"one", "two", "", "last without end"}));
    ReleaseFileChannel(channel);
    EXPECT_EQ(RunStatus.ErrorCode, 0);
    EXPECT_FALSE(IsChannelOpen(channel));
}

TEST_P(ChannelFixture, FinalLineEndGivesNoExtraLine) {
    // After "b\n" the channel is already at its end, so no empty third line follows.
    Place("lines.txt", "a\r\nb\n");
    ASSERT_TRUE(OpenChannelOnFile(0, "lines.txt", 1));
    EXPECT_EQ(ReadAll(0), (std::vector<std::string>{"a", "b"}));
}

TEST_P(ChannelFixture, LongLinesComeWhole) {
    std::string longLine(5000, 'q');
    Place("long.txt", longLine + "\nend\n");
    ASSERT_TRUE(OpenChannelOnFile(3, "long.txt", 1));
    EXPECT_EQ(ReadAll(3), (std::vector<std::string>{longLine, "end"}));
}

TEST_P(ChannelFixture, ChannelKeepsReadingAfterTheResolverMovesOn) {
    Place("lines.txt", "first\nsecond\n");
    ASSERT_TRUE(OpenChannelOnFile(0, "lines.txt", 1));
    EngineString line;
    ASSERT_TRUE(ReadChannelLine(0, line));
    // Another resolution drops the resolver's previous block.
    ASSERT_EQ(Resolve("other.txt"), 1);
    ASSERT_TRUE(ReadChannelLine(0, line));
    EXPECT_STREQ(line.c_str(), "second");
}

TEST_P(ChannelFixture, MissingNameLeavesStatusThree) {
    Place("lines.txt", "x\n");
    // The status is global and keeps its last value, so it is cleared to show that the 3 comes
    // from this call.
    RunStatus.ErrorCode = 0;
    EXPECT_FALSE(OpenChannelOnFile(0, "missing.txt", 1));
    EXPECT_EQ(RunStatus.ErrorCode, 3);
    EXPECT_FALSE(IsChannelOpen(0));
}

INSTANTIATE_TEST_SUITE_P(Sources, ChannelFixture, ::testing::Values(Source::Disk, Source::Pack),
                         [](const auto& info) {
                             return std::string(info.param == Source::Disk ? "Disk" : "Pack");
                         });

class Channels : public PackFixture {
  protected:
    void TearDown() override {
        CloseAllFileChannels();
        PackFixture::TearDown();
    }
};

TEST_F(Channels, EightChannelsThenNone) {
    Temp.Write("a.txt", "a\n");
    for (int32_t k = 0; k < FileChannelCount; ++k) {
        // The lowest free number is given out: channel k as long as 0 to k - 1 are taken.
        ASSERT_EQ(FindFreeFileChannel(), k);
        ASSERT_TRUE(OpenChannelOnFile(k, "a.txt", 1));
    }
    EXPECT_EQ(FindFreeFileChannel(), -1);
    RunStatus.ErrorCode = 0;
    // -1 is what FindFreeFileChannel returns when all are taken. Passed on unchecked, it is
    // refused with status 7 and touches no channel.
    EXPECT_FALSE(OpenChannelOnFile(-1, "a.txt", 1));
    EXPECT_EQ(RunStatus.ErrorCode, 7);
    // A gap in the middle is found again: with 5 released and the others open, 5 is the next free
    // one.
    ReleaseFileChannel(5);
    EXPECT_EQ(FindFreeFileChannel(), 5);
    CloseAllFileChannels();
    EXPECT_EQ(FindFreeFileChannel(), 0);
    for (int32_t k = 0; k < FileChannelCount; ++k)
        EXPECT_FALSE(IsChannelOpen(k));
}

TEST_F(Channels, OutsideTheTableAndOtherModesAreRefused) {
    Temp.Write("a.txt", "a\n");
    RunStatus.ErrorCode = 0;
    // 8 is the first number past the table, whose last channel is 7. Opening and releasing both
    // refuse it with status 7.
    EXPECT_FALSE(OpenChannelOnFile(8, "a.txt", 1));
    EXPECT_EQ(RunStatus.ErrorCode, 7);
    RunStatus.ErrorCode = 0;
    ReleaseFileChannel(8);
    EXPECT_EQ(RunStatus.ErrorCode, 7);
    RunStatus.ErrorCode = 0;
    // The channel and the file are both good here; mode 2 alone causes the refusal, with status 3.
    EXPECT_FALSE(OpenChannelOnFile(0, "a.txt", 2));
    EXPECT_EQ(RunStatus.ErrorCode, 3);
    EXPECT_FALSE(IsChannelOpen(0));
}

TEST_F(Channels, ANameTooLongIsNotFoundRatherThanCutShort) {
    Temp.Write("a.txt", "a\n");
    // 1023 bytes that name a.txt; the name asked for goes on beyond them.
    std::string prefix;
    // 509 times "./" is 1018 bytes and "a.txt" 5 more, together 1023: the longest name that fits a
    // buffer of PackNameCapacity with its closing zero.
    for (int k = 0; k < 509; ++k)
        prefix += "./";
    prefix += "a.txt";
    ASSERT_EQ(prefix.size(), std::size_t(PackNameCapacity - 1));
    // Shows that the longest name works. Cut to 1023 bytes, the longer name below would be this
    // one and open a.txt by mistake.
    ASSERT_TRUE(OpenChannelOnFile(0, prefix.c_str(), 1));
    std::string name = prefix + ".missing";
    // The lookup with resolvers must come first, because the second turn destroys them and nothing
    // here makes them again.
    for (bool resolvers : {true, false}) {
        if (!resolvers)
            DestroyMediaResolvers();
        RunStatus.ErrorCode = 0;
        EXPECT_FALSE(OpenChannelOnFile(1, name.c_str(), 1)) << "resolvers " << resolvers;
        EXPECT_EQ(RunStatus.ErrorCode, 3);
        EXPECT_FALSE(IsChannelOpen(1));
    }
}

TEST_F(Channels, ReadingPastTheEndEndsTheProgramWithStatusThree) {
    Temp.Write("a.txt", "only\n");
    ChildResult r = RunInChild([] {
        // Prints the status during the shut-down, the last chance to see it, as the child does not
        // come back from the second read.
        ProgramShutdownHook = [] { std::fprintf(stderr, "status %d\n", RunStatus.ErrorCode); };
        OpenChannelOnFile(0, "a.txt", 1);
        EngineString line;
        ReadChannelLine(0, line);
        ReadChannelLine(0, line);
    });
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "exit\n");
    EXPECT_EQ(r.Err, "status 3\n");
}

// With flag 0 empty parts are kept, so "1,,5" gives three parts; with flag 1 they are dropped,
// which leaves two. An empty text with flag 0 is one empty part, not none.
struct SplitCase {
    const char* text;
    int32_t flag;
    std::vector<std::string> parts;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" flag " << c.flag;
}

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, AtEveryComma) {
    GrowArray<EngineString> parts;
    // The array starts with an old entry. SplitText must replace it, or Count would be one more
    // than the number returned.
    parts.Append(EngineString("stale"));
    int32_t n = SplitText(GetParam().text, parts, ",", GetParam().flag);
    ASSERT_EQ(n, int32_t(GetParam().parts.size()));
    ASSERT_EQ(parts.Count, n);
    for (int32_t k = 0; k < n; ++k)
        EXPECT_STREQ(parts[k].c_str(), GetParam().parts[std::size_t(k)].c_str()) << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, Split,
                         ::testing::Values(SplitCase{"10.5,20.25,-7", 0, {"10.5", "20.25", "-7"}},
                                           SplitCase{"1,,5", 0, {"1", "", "5"}},
                                           SplitCase{"1,,5", 1, {"1", "5"}}, SplitCase{"", 0, {""}},
                                           SplitCase{",", 0, {"", ""}},
                                           SplitCase{"1,2,3,4", 0, {"1", "2", "3", "4"}},
                                           SplitCase{"no commas", 0, {"no commas"}}));

// Leading blanks are skipped and reading stops at the first character that does not fit, so "3.9"
// is 3 as an integer and "x5" is 0. Values outside int32 are held at its limits instead of
// wrapping.
TEST(ConvertString, AtofAndAtoiRules) {
    EXPECT_EQ(ConvertStringToReal(" 10.5"), 10.5);
    EXPECT_EQ(ConvertStringToReal("20.25xyz"), 20.25);
    EXPECT_EQ(ConvertStringToReal(""), 0.0);
    EXPECT_EQ(ConvertStringToReal("abc"), 0.0);
    EXPECT_EQ(ConvertStringToReal("-1e3"), -1000.0);
    EXPECT_EQ(ConvertStringToInt("3.9"), 3);
    EXPECT_EQ(ConvertStringToInt("  -7"), -7);
    EXPECT_EQ(ConvertStringToInt("x5"), 0);
    EXPECT_EQ(ConvertStringToInt("99999999999"), INT32_MAX);
    EXPECT_EQ(ConvertStringToInt("-99999999999"), INT32_MIN);
}

} // namespace
