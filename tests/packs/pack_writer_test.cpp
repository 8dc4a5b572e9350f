// The pack writer (library and the skerry-pack command): the layout it lays
// down, offsets from the start and from the end, appending to another file,
// and the names it refuses.
#include "pack_test_support.h"

#include "packs/pack_directory.h"

#include <cstdlib>

namespace {

// Checks packs from both sides: BuildMediaPack's bytes are taken apart by hand, and packs made by
// the command-line tool are read back through the resolvers. The tool tests run in the fixture's
// temporary folder, so the command sees the relative names they write. A pack must exist before
// SetMediaPacks points at it, and Resolve must succeed before ReadResult reads the name left in
// Result.
TEST(PackWriter, LaysOutDataDirectoryAndFooter) {
    struct Case {
        PackOffsets Offsets;
        int64_t Start;
    } cases[] = {{PackOffsets::FromStart, 0},
                 {PackOffsets::FromEnd, 0},
                 {PackOffsets::FromStart, 300},
                 {PackOffsets::FromEnd, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Start);
        std::vector<uint8_t> pack = WriterPack({{"ab.txt", Bytes("xyz")}}, c.Offsets, c.Start);
        std::size_t n = pack.size();
        int64_t fileSize = c.Start + int64_t(n);
        ASSERT_EQ(std::string(pack.end() - 7, pack.end() - 4), "sbX");
        int32_t directory = LoadLe32(&pack[n - 4]);
        // Offsets counted from the end are negative and become file positions by adding the file
        // size. Directory and footer take 23 bytes here, so the directory offset is -23 for a
        // start of 0 and of 300 alike.
        int64_t base = c.Offsets == PackOffsets::FromEnd ? fileSize : 0;
        EXPECT_EQ(c.Offsets == PackOffsets::FromEnd, directory < 0);
        std::size_t d = std::size_t(directory + base - c.Start); // index in pack
        ASSERT_EQ(pack[d], 6);
        EXPECT_EQ(std::string(pack.begin() + long(d) + 1, pack.begin() + long(d) + 7), "ab.txt");
        EXPECT_EQ(LoadLe32(&pack[d + 7]) + base, c.Start) << "the data comes first";
        // The entry data fills the pack from index 0 up to the directory, so its size is d.
        EXPECT_EQ(LoadLe32(&pack[d + 11]), int32_t(d)) << "StoredSize";
        EXPECT_EQ(pack[d + 15], 0) << "terminator";
        // The directory takes 16 bytes (1 + 6 + 4 + 4 and the terminator), the footer 7.
        EXPECT_EQ(d + 16 + 7, n);
        EXPECT_EQ(LoadLe32(&pack[0]), 3) << "UnpackedSize";
    }
}

TEST(PackWriter, RefusesNamesAndOffsetsThatCannotBeStored) {
    std::vector<uint8_t> pack;
    std::string error;
    // A name's length is held in one byte and a zero there ends the directory, which leaves 1 to
    // 255.
    EXPECT_FALSE(BuildMediaPack({{"", Bytes("x")}}, 0, PackOffsets::FromStart, pack, error));
    EXPECT_FALSE(
        BuildMediaPack({{std::string(256, 'n'), {}}}, 0, PackOffsets::FromStart, pack, error));
    EXPECT_TRUE(
        BuildMediaPack({{std::string(255, 'n'), {}}}, 0, PackOffsets::FromStart, pack, error));
    // The data would begin at INT32_MAX itself, which still fits, but the directory behind it
    // would not.
    EXPECT_FALSE(BuildMediaPack({{"a", {}}}, INT32_MAX, PackOffsets::FromStart, pack, error))
        << "offsets past int32";
    EXPECT_TRUE(BuildMediaPack({{"a", {}}}, INT32_MAX, PackOffsets::FromEnd, pack, error))
        << "counted from the end the offsets stay small: " << error;
}

class PackTool : public PackFixture {
  protected:
    // Returns std::system's wait status, not a plain exit code, so callers compare it with zero.
    int Run(const std::string& args) {
        std::string command = std::string(SKERRY_PACK_TOOL) + " " + args + " >/dev/null 2>&1";
        return std::system(command.c_str());
    }
};

TEST_F(PackTool, BuildsAPackThatResolves) {
    ASSERT_EQ(mkdir("in", 0700), 0);
    Temp.Write("in/smalfont.png", std::string("FONT"));
    Temp.Write("in/other.bin", std::string("ABOUT"));
    // Neither stored name exists in the current folder, so the content has to come from the pack.
    ASSERT_EQ(Run("-o media.db in/smalfont.png about.png=in/other.bin"), 0);
    SetMediaPacks(EngineString("media.db"), EngineString("media.db"));
    ASSERT_EQ(Resolve("Media/SMALFONT.PNG"), 1);
    EXPECT_EQ(ReadResult().first, Bytes("FONT"));
    ASSERT_EQ(Resolve("about.png"), 1);
    EXPECT_EQ(ReadResult().first, Bytes("ABOUT"));
}

TEST_F(PackTool, AppendsToAnExistingFileCountingFromTheEnd) {
    std::vector<uint8_t> program(3000, 0x90);
    Temp.Write("program", program);
    Temp.Write("terrain.ddd", std::string("DDDA 1.1"));
    ASSERT_EQ(Run("--append --from-end -o program terrain.ddd"), 0);
    std::vector<uint8_t> after = ReadFileBytes(Temp.File("program"));
    ASSERT_GT(after.size(), program.size());
    EXPECT_TRUE(std::equal(program.begin(), program.end(), after.begin())) << "prefix untouched";
    EXPECT_LT(LoadLe32(&after[after.size() - 4]), 0);

    // Moved elsewhere behind other bytes, a pack counted from the end still reads.
    std::vector<uint8_t> packOnly(after.begin() + 3000, after.end());
    // The pack now starts at 777 instead of 3000; offsets from the start would point 2223 bytes
    // too far.
    Temp.Write("moved", HandPack().Fill(777, 0x11).Raw(packOnly).B);
    for (const char* pack : {"program", "moved"}) {
        SetMediaPacks(EngineString(pack), EngineString(pack));
        ASSERT_EQ(Resolve("terrain.ddd"), 1) << pack;
        EXPECT_EQ(ReadResult().first, Bytes("DDDA 1.1"));
    }
}

TEST_F(PackTool, RefusesWhatTheResolverCouldNeverFind) {
    // This input exists, so the refusals that use it are not due to a missing file.
    Temp.Write("a.txt", std::string("a"));
    EXPECT_NE(Run("-o p.db Media/a.txt=a.txt"), 0) << "a name with a folder";
    EXPECT_NE(Run("-o p.db a.txt A.TXT=a.txt"), 0) << "one name twice, ignoring case";
    EXPECT_NE(Run("-o p.db missing.txt"), 0);
    EXPECT_NE(Run("--append -o absent.bin a.txt"), 0);
    EXPECT_NE(Run("-o p.db"), 0) << "no input";
}

} // namespace
