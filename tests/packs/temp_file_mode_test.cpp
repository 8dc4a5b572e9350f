// Temporary-file mode: the PackTempFile name ("sbx", two letters from the low
// bytes of DataOffset and StoredSize, the entry name as stored), its removal
// by the next resolution, and its safe creation in the shared folder.
#include "pack_test_support.h"

#include <sys/stat.h>

namespace {

TEST(PackTempFileName, LettersComeFromTheLowBytes) {
    TestTempFolder temp;
    ASSERT_TRUE(temp.Ok());
    struct Case {
        int32_t DataOffset, StoredSize;
        const char* Letters;
    } cases[] = {
        {1000, 517, "YF"}, // low bytes 232 and 5
        {-100, 4, "AE"},   // low byte 156, 156 mod 26 = 0
        {0, 0, "AA"},      {25, 26, "ZA"}, {255, 256, "VA"}, {INT32_MIN, -1, "AV"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackTempFileName("Intro.AVI", c.DataOffset, c.StoredSize),
                  temp.Path() + "/sbx" + c.Letters + "Intro.AVI")
            << c.DataOffset << " " << c.StoredSize;
}

// Contents whose entry data is exactly storedSize bytes: pseudo-random bytes
// hardly compress, so some length near storedSize gives it.
std::vector<uint8_t> ContentsStoredIn(int32_t storedSize) {
    uint32_t x = 99;
    std::vector<uint8_t> contents;
    for (int32_t n = storedSize - 40; n < storedSize; ++n) {
        contents.resize(std::size_t(n));
        for (auto& b : contents) {
            x = x * 1664525u + 1013904223u;
            b = uint8_t(x >> 24);
        }
        if (EntryData(contents).size() == std::size_t(storedSize))
            return contents;
    }
    ADD_FAILURE() << "no contents stored in " << storedSize << " bytes";
    return {};
}

class TempFileMode : public PackFixture {
  protected:
    // The hand-laid pack: 1000 filler bytes, the entry "Intro.AVI" at
    // DataOffset 1000 with StoredSize 517, its directory and the footer.
    void SetUp() override {
        PackFixture::SetUp();
        Contents = ContentsStoredIn(517);
        std::vector<uint8_t> entry = EntryData(Contents);
        ASSERT_EQ(entry.size(), 517u);
        HandPack p;
        p.Fill(1000).Raw(entry);
        int32_t directory = p.Size();
        p.Record("Intro.AVI", 1000, 517).Byte(0).Footer(directory);
        UsePack(p.B);
        Expected = Temp.File("sbxYFIntro.AVI");
    }

    std::vector<uint8_t> Contents;
    std::string Expected;
};

TEST_F(TempFileMode, ExtractsTheEntryUnderItsPackTempFileName) {
    ASSERT_EQ(Resolve("movies/intro.avi", 0), 1);
    EXPECT_EQ(Result, Expected);
    EXPECT_EQ(VideoResolver->ExtractedPath, Expected);
    EXPECT_EQ(VideoResolver->CachedData, nullptr);
    EXPECT_EQ(ReadFileBytes(Expected), Contents);
    struct stat st;
    ASSERT_EQ(lstat(Expected.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(TempFileMode, NextResolutionDeletesTheFile) {
    for (const char* next : {"missing.avi", "", "intro.avi"}) {
        SCOPED_TRACE(next);
        ASSERT_EQ(Resolve("intro.avi", 0), 1);
        Temp.Write("marker", std::string("m")); // the folder keeps what is not the result
        int32_t found = Resolve(next, 0);
        if (found) {
            EXPECT_EQ(ReadFileBytes(Expected), Contents) << "extracted anew";
        } else {
            EXPECT_FALSE(IsExistingFile(Expected.c_str()));
            EXPECT_STREQ(VideoResolver->ExtractedPath, "");
        }
        EXPECT_TRUE(IsExistingFile(Temp.File("marker").c_str()));
    }
}

TEST_F(TempFileMode, LinkAtThePathIsRemovedNotFollowed) {
    Temp.Write("victim", std::string("keep"));
    ASSERT_EQ(symlink(Temp.File("victim").c_str(), Expected.c_str()), 0);
    ASSERT_EQ(Resolve("intro.avi", 0), 1);
    EXPECT_EQ(ReadFileBytes(Temp.File("victim")), Bytes("keep"));
    struct stat st;
    ASSERT_EQ(lstat(Expected.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "a new file in the link's place";
    EXPECT_EQ(ReadFileBytes(Expected), Contents);

    // A dangling link must not make a file appear where it points.
    ASSERT_EQ(Resolve("", 0), 0);
    ASSERT_EQ(symlink(Temp.File("made-through-link").c_str(), Expected.c_str()), 0);
    ASSERT_EQ(Resolve("intro.avi", 0), 1);
    EXPECT_FALSE(IsExistingFile(Temp.File("made-through-link").c_str()));
}

TEST_F(TempFileMode, FolderAtThePathIsReplaced) {
    ASSERT_EQ(mkdir(Expected.c_str(), 0700), 0);
    Temp.Write("sbxYFIntro.AVI/inner", std::string("x"));
    ASSERT_EQ(Resolve("intro.avi", 0), 1);
    EXPECT_EQ(ReadFileBytes(Expected), Contents);
}

TEST_F(TempFileMode, FileThatCannotBeCreatedKeepsTheRequestedName) {
    setenv("TMPDIR", Temp.File("no-such-folder").c_str(), 1);
    EXPECT_EQ(Resolve("intro.avi", 0), 0);
    EXPECT_STREQ(Result, "intro.avi");
    EXPECT_EQ(VideoResolver->Enabled, 1);
    EXPECT_STREQ(VideoResolver->ExtractedPath, "");
}

TEST_F(TempFileMode, EmptyEntryGivesAnEmptyFile) {
    UsePack(WriterPack({{"empty.avi", {}}}));
    ASSERT_EQ(Resolve("empty.avi", 0), 1);
    EXPECT_TRUE(IsExistingFile(Result));
    EXPECT_TRUE(ReadFileBytes(Result).empty());
}

// A PackTempFile path of 1024 bytes or more is not cut short: not found.
TEST_F(TempFileMode, PathThatDoesNotFitIsNotFound) {
    // TMPDIR = the folder, "/." k times, then "/x" or "/xx" (real folders),
    // so that the extracted path is pathLength bytes.
    auto tmpdirFor = [&](std::size_t pathLength) {
        std::size_t dirLength = pathLength - std::strlen("/sbxYFIntro.AVI");
        std::size_t free = dirLength - Temp.Path().size() - 1;
        std::size_t m = free % 2 ? 1 : 2;
        std::string dir = Temp.Path();
        for (std::size_t k = 0; k < (free - m) / 2; ++k)
            dir += "/.";
        std::string leaf(m, 'x');
        mkdir(Temp.File(leaf).c_str(), 0700);
        return dir + "/" + leaf;
    };
    setenv("TMPDIR", tmpdirFor(1023).c_str(), 1);
    ASSERT_EQ(Resolve("intro.avi", 0), 1);
    EXPECT_EQ(std::strlen(Result), 1023u);
    EXPECT_EQ(ReadFileBytes(Result), Contents);

    setenv("TMPDIR", tmpdirFor(1024).c_str(), 1);
    EXPECT_EQ(Resolve("intro.avi", 0), 0);
    EXPECT_STREQ(Result, "");
    EXPECT_FALSE(IsExistingFile(Temp.File("x/sbxYFIntro.AVI").c_str()));
    EXPECT_FALSE(IsExistingFile(Temp.File("xx/sbxYFIntro.AVI").c_str()))
        << "the earlier file went, no new one came";
}

} // namespace
