// ResolveMediaFile in memory mode on packs made by the writer: lookup by the
// final name component ignoring case, both offset directions, appended packs,
// packs held in memory, the disk file winning, the lifetime of a result and
// the Enabled switch.
#include "pack_test_support.h"

#include <tuple>

namespace {

// "Swiss_300x300.ddd" is stored with a capital letter, so the lookup must ignore case in the
// stored name as well as in the request.
const std::vector<PackInput> MediaFiles = {
    {"smalfont.png", Bytes("FONT-IMAGE")},
    {"about.png", Bytes("ABOUT-IMAGE")},
    {"Swiss_300x300.ddd", Bytes("DDDA 1.1 0 0 0\n")},
};

struct Layout {
    const char* Name;
    PackOffsets Offsets;
    std::size_t PrefixBytes; // other bytes before the pack (an executable, say)
};

const Layout Layouts[] = {
    {"FromStart", PackOffsets::FromStart, 0},
    {"FromEnd", PackOffsets::FromEnd, 0},
    {"FromEndAppended", PackOffsets::FromEnd, 5000},
    {"FromStartAppended", PackOffsets::FromStart, 5000},
};

std::vector<uint8_t> LaidOut(const Layout& layout) {
    std::vector<uint8_t> file(layout.PrefixBytes, 0x7f);
    // The writer is told the prefix length because offsets from the start count from the start of
    // the whole file: a byte at 10 in the pack lies at 5010 behind a prefix of 5000. Offsets from
    // the end are unaffected, since the prefix does not move the end.
    std::vector<uint8_t> pack = WriterPack(MediaFiles, layout.Offsets, int64_t(layout.PrefixBytes));
    file.insert(file.end(), pack.begin(), pack.end());
    return file;
}

class PackLookup : public PackFixture,
                   public ::testing::WithParamInterface<std::tuple<Layout, PackBackend>> {};

TEST_P(PackLookup, FindsTheFinalNameComponentIgnoringCase) {
    const Layout& layout = std::get<0>(GetParam());
    UsePack(LaidOut(layout), std::get<1>(GetParam()));
    // The names that must fail cover an absent entry, a stored name cut short, a stored name with
    // more text after it, and a trailing slash, which leaves an empty final component.
    struct Request {
        const char* Name;
        const char* Contents; // null: not found
    } requests[] = {
        {"smalfont.png", "FONT-IMAGE"},
        {"Media/smalfont.png", "FONT-IMAGE"},
        {"MEDIA\\SMALFONT.PNG", "FONT-IMAGE"},
        {"media/SmalFont.Png", "FONT-IMAGE"},
        {"a/b\\About.PNG", "ABOUT-IMAGE"},
        {"swiss_300x300.DDD", "DDDA 1.1 0 0 0\n"},
        {"missing.png", nullptr},
        {"smalfont", nullptr},
        {"smalfont.png.bak", nullptr},
        {"smalfont.png/", nullptr},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.Name);
        int32_t found = Resolve(r.Name);
        if (!r.Contents) {
            EXPECT_EQ(found, 0);
            EXPECT_STREQ(Result, "");
            // The misses come after hits on the same resolver, so this also shows that a miss
            // drops the block of the earlier result.
            EXPECT_EQ(MediaResolver->CachedData, nullptr);
            continue;
        }
        ASSERT_EQ(found, 1);
        ASSERT_TRUE(IsMemoryFileName(Result));
        auto [bytes, opened] = ReadResult();
        ASSERT_TRUE(opened);
        EXPECT_EQ(bytes, Bytes(r.Contents));
    }
    // Four misses in a usable pack leave the resolver enabled; being switched off is kept for
    // packs that cannot be used.
    EXPECT_EQ(MediaResolver->Enabled, 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PackLookup,
                         ::testing::Combine(::testing::ValuesIn(Layouts),
                                            ::testing::Values(PackBackend::File,
                                                              PackBackend::Memory)),
                         CaseAndBackendName());

using Resolution = PackFixture;

TEST_F(Resolution, ResultIsTheMemoryFileNameOfTheDecodedBlock) {
    UsePack(WriterPack({{"about.png", std::vector<uint8_t>(1234, 'a')}}));
    ASSERT_EQ(Resolve("about.png"), 1);
    char expected[64];
    FormatMemoryFileName(expected, sizeof expected, MediaResolver->CachedData, 1234);
    EXPECT_STREQ(Result, expected);
    EXPECT_EQ(std::string(Result, 15), "mem://     4d2.");
}

TEST_F(Resolution, EntryStoredWithAFolderIsNeverFound) {
    // A request is cut down to its final component but a stored name is compared whole. "Media/x"
    // is looked up as "x", which does not equal the stored "Media/x", and this holds for both
    // kinds of slash.
    UsePack(WriterPack({{"Media/x", Bytes("1")}, {"Media\\y", Bytes("2")}}));
    for (const char* name : {"Media/x", "x", "media/X", "Media\\y", "y"}) {
        EXPECT_EQ(Resolve(name), 0) << name;
        EXPECT_STREQ(Result, "");
    }
}

TEST_F(Resolution, FirstOfTwoEntriesOfOneNameWins) {
    // The names differ only in case and so are equal to the lookup, which stops at the first
    // match.
    UsePack(WriterPack({{"dup.txt", Bytes("first")}, {"DUP.TXT", Bytes("second")}}));
    ASSERT_EQ(Resolve("Dup.Txt"), 1);
    EXPECT_EQ(ReadResult().first, Bytes("first"));
}

TEST_F(Resolution, EmptyEntryIsAnEmptyFile) {
    UsePack(WriterPack({{"empty.txt", {}}}));
    ASSERT_EQ(Resolve("empty.txt"), 1);
    // An empty file still has a block and a name with size 0. A found entry must be recognised by
    // the return value and not by its length.
    EXPECT_EQ(std::string(Result, 15), "mem://       0.");
    auto [bytes, opened] = ReadResult();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(Resolution, FileOnDiskWinsAndThePackIsNotOpened) {
    UsePack(WriterPack(MediaFiles));
    ASSERT_EQ(Resolve("about.png"), 1);
    // The name is copied because the next call overwrites Result.
    std::string previous = Result;
    ASSERT_EQ(std::remove("pack.db"), 0); // opening it now would disable the resolver
    Temp.Write("smalfont.png", std::string("DISK"));

    ASSERT_EQ(Resolve("smalfont.png"), 1);
    EXPECT_STREQ(Result, "smalfont.png");
    EXPECT_EQ(ReadResult().first, Bytes("DISK"));
    EXPECT_EQ(MediaResolver->Enabled, 1) << "the pack was not looked at";
    // The old block is released before the disk is checked, so even a resolution that does not
    // touch the pack ends the life of the previous result.
    EXPECT_FALSE(ReadName(previous.c_str()).second)
        << "the previous block is released all the same";
}

TEST_F(Resolution, FolderOfTheRequestedNameDoesNotCount) {
    UsePack(WriterPack(MediaFiles));
    // A folder of that name exists on disk, so a check for mere existence would return it. The
    // disk test must accept files alone and otherwise go on to the pack.
    ASSERT_EQ(mkdir(Temp.File("smalfont.png").c_str(), 0700), 0);
    ASSERT_EQ(Resolve("smalfont.png"), 1);
    EXPECT_TRUE(IsMemoryFileName(Result));
}

TEST_F(Resolution, PreviousResultIsGoneOnceTheNextResolutionStarts) {
    UsePack(WriterPack(MediaFiles));
    Temp.Write("disk.txt", std::string("d"));
    // The second request covers the ways a resolution can end: found in the pack, found on disk,
    // missing, and rejected for an empty name. The first result must be gone after each.
    for (const char* second : {"smalfont.png", "disk.txt", "missing.png", ""}) {
        SCOPED_TRACE(second);
        ASSERT_EQ(Resolve("about.png"), 1);
        std::string first = Result;
        ASSERT_TRUE(ReadName(first.c_str()).second);
        Resolve(second);
        EXPECT_FALSE(ReadName(first.c_str()).second);
    }
}

TEST_F(Resolution, TheTwoResolversHoldTheirResultsApart) {
    UsePack(WriterPack(MediaFiles));
    // The second resolver needs its own buffer, since the fixture's Resolve writes to Result.
    char videoResult[PackNameCapacity];
    // The VideoResolver in memory mode, to compare like with like.
    ASSERT_EQ(ResolveMediaFile(VideoResolver, "about.png", videoResult, 1), 1);
    ASSERT_EQ(Resolve("smalfont.png"), 1);
    // The miss releases the block held by MediaResolver. The other resolver's block must still be
    // readable afterwards.
    ASSERT_EQ(Resolve("missing.png"), 0);
    EXPECT_EQ(ReadName(videoResult).first, Bytes("ABOUT-IMAGE"));
}

TEST_F(Resolution, RequestMayLieInTheResultBuffer) {
    UsePack(WriterPack(MediaFiles));
    // Request and result share one buffer here, so the resolver must take what it needs from the
    // name before it clears or writes the result. Otherwise the lookup would run on an empty name.
    std::strcpy(Result, "Media/smalfont.png");
    ASSERT_EQ(ResolveMediaFile(MediaResolver, Result, Result, 1), 1);
    EXPECT_EQ(ReadResult().first, Bytes("FONT-IMAGE"));
}

TEST_F(Resolution, AbsentOrEmptyNameGivesAnEmptyResult) {
    UsePack(WriterPack(MediaFiles));
    // The old text shows that the result is actively emptied and not just left alone.
    std::strcpy(Result, "stale");
    EXPECT_EQ(Resolve(nullptr), 0);
    EXPECT_STREQ(Result, "");
    std::strcpy(Result, "stale");
    EXPECT_EQ(Resolve(""), 0);
    EXPECT_STREQ(Result, "");
    EXPECT_EQ(MediaResolver->Enabled, 1);
    // Even without a resolver the result buffer is emptied, so a caller does not read an old name.
    EXPECT_EQ(ResolveMediaFile(nullptr, "about.png", Result, 1), 0) << "no resolver";
    EXPECT_STREQ(Result, "");
}

// A pack that is missing once, or that is no pack, is not looked for again
// until SetMediaPacks; files on disk are still found meanwhile.
TEST_F(Resolution, UnusablePackDisablesTheResolverUntilSetMediaPacks) {
    struct Case {
        const char* Name;
        std::vector<uint8_t> Pack; // empty: no pack file at all
    } cases[] = {
        {"missing pack", {}},
        {"wrong magic", HandPack().Fill(20).Footer(0, "sbx").B},
        {"upper-case magic", HandPack().Fill(20).Footer(0, "SBX").B},
    };
    Temp.Write("disk.txt", std::string("d"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The previous round left a good pack under this name, which would spoil the missing-pack
        // case.
        std::remove("pack.db");
        // For the missing pack there is nothing to write, so SetMediaPacks is called directly to
        // point the resolvers at a file that does not exist.
        if (!c.Pack.empty())
            UsePack(c.Pack);
        else
            SetMediaPacks(EngineString("pack.db"), EngineString("pack.db"));
        EXPECT_EQ(Resolve("smalfont.png"), 0);
        EXPECT_STREQ(Result, "smalfont.png") << "the requested name stays";
        EXPECT_EQ(MediaResolver->Enabled, 0);

        // The file is now usable, but the resolver has not been told. The two checks below show
        // that it does not try again by itself.
        Temp.Write("pack.db", WriterPack(MediaFiles)); // now a good pack
        EXPECT_EQ(Resolve("smalfont.png"), 0) << "the pack is skipped";
        EXPECT_STREQ(Result, "smalfont.png");
        // The disk is checked before the Enabled switch matters, so a disabled resolver still
        // finds plain files.
        EXPECT_EQ(Resolve("disk.txt"), 1);

        // Setting the same name again is enough to switch the resolver on; the name need not
        // change.
        SetMediaPacks(EngineString("pack.db"), EngineString("pack.db"));
        EXPECT_EQ(MediaResolver->Enabled, 1);
        EXPECT_EQ(Resolve("smalfont.png"), 1);
    }
}

TEST_F(Resolution, EmptyPackNameDisablesTheResolver) {
    SetMediaPacks(EngineString(""), EngineString(""));
    EXPECT_EQ(Resolve("smalfont.png"), 0);
    EXPECT_STREQ(Result, "smalfont.png");
    EXPECT_EQ(MediaResolver->Enabled, 0);
}

TEST_F(Resolution, PackInAMemoryBlockGoesThroughTheRegistry) {
    std::vector<uint8_t> pack = WriterPack(MediaFiles);
    UsePack(pack, PackBackend::Memory);
    ASSERT_EQ(Resolve("about.png"), 1);

    char wrongSize[64];
    // The address is that of a live block but the size is one too large. Both have to match the
    // registered block before the name opens.
    FormatMemoryFileName(wrongSize, sizeof wrongSize, PackBlock, PackBlockSize + 1);
    SetMediaPacks(EngineString(wrongSize), EngineString(wrongSize));
    EXPECT_EQ(Resolve("about.png"), 0);
    EXPECT_STREQ(Result, "about.png");
    EXPECT_EQ(MediaResolver->Enabled, 0) << "a name of no live block cannot be opened";

    char name[64];
    FormatMemoryFileName(name, sizeof name, PackBlock, PackBlockSize);
    // The name just formatted has the right address and size, so the failure below comes from the
    // missing registration alone.
    UnregisterMemoryBlock(PackBlock);
    SetMediaPacks(EngineString(name), EngineString(name));
    EXPECT_EQ(Resolve("about.png"), 0) << "stale pack name";
    EXPECT_EQ(MediaResolver->Enabled, 0);
}

TEST_F(Resolution, SetMediaPacksDropsResultsAndReenables) {
    UsePack(WriterPack(MediaFiles));
    ASSERT_EQ(Resolve("about.png"), 1);
    std::string block = Result;
    // Mode 0 goes through VideoResolver and leaves a file on disk, so both resolvers hold a result
    // when the packs are changed.
    ASSERT_EQ(Resolve("about.png", 0), 1);
    std::string extracted = Result;
    // The switch is turned off by hand, since the successful resolutions above leave it at 1 and
    // the later check would prove nothing.
    MediaResolver->Enabled = 0;
    SetMediaPacks(EngineString("pack.db"), EngineString("other.db"));
    EXPECT_FALSE(ReadName(block.c_str()).second);
    EXPECT_FALSE(IsExistingFile(extracted.c_str()));
    EXPECT_EQ(MediaResolver->Enabled, 1);
    EXPECT_STREQ(MediaResolver->PackName, "pack.db");
    EXPECT_STREQ(VideoResolver->PackName, "other.db");
    EXPECT_STREQ(VideoResolver->ExtractedPath, "");
}

TEST_F(Resolution, DestroyingTheResolversDropsTheirResults) {
    UsePack(WriterPack(MediaFiles));
    ASSERT_EQ(Resolve("about.png"), 1);
    std::string block = Result;
    ASSERT_EQ(Resolve("about.png", 0), 1);
    std::string extracted = Result;
    DestroyMediaResolvers();
    EXPECT_EQ(MediaResolver, nullptr);
    EXPECT_EQ(VideoResolver, nullptr);
    EXPECT_FALSE(ReadName(block.c_str()).second);
    EXPECT_FALSE(IsExistingFile(extracted.c_str()));
    SetMediaPacks(EngineString("pack.db"), EngineString("pack.db")); // nothing to point
}

// Names that do not fit the 1024-byte buffers resolve as not found; nothing
// is cut short to make them fit.
TEST_F(Resolution, NamesOf1024BytesOrMoreAreNotFound) {
    UsePack(WriterPack(MediaFiles));
    auto request = [](std::size_t length) {
        std::string tail = "/smalfont.png";
        // The filler is a folder name, so the final component stays "smalfont.png" at every length
        // and the total length alone decides. For 1023 bytes there are 1023 - 13 = 1010 letters
        // before the tail.
        return std::string(length - tail.size(), 'd') + tail;
    };
    EXPECT_EQ(Resolve(request(1023).c_str()), 1) << "1023 bytes still fit";
    EXPECT_EQ(Resolve(request(1024).c_str()), 0);
    EXPECT_STREQ(Result, "");
    EXPECT_EQ(Resolve(request(5000).c_str()), 0);
    EXPECT_STREQ(Result, "");
    EXPECT_EQ(MediaResolver->Enabled, 1);

    auto packName = [](std::size_t length) {
        std::string name;
        // Repeated "./" lengthens the path without changing the file it names. For 1023 the loop
        // stops at 1016 bytes, and the 7 of "pack.db" complete the length; for 1024 it also stops
        // at 1016, and one extra slash fills the gap.
        while (name.size() + 2 + 7 <= length)
            name += "./";
        name += std::string(length - name.size() - 7, '/') + "pack.db";
        return name;
    };
    ASSERT_EQ(packName(1023).size(), 1023u);
    SetMediaPacks(EngineString(packName(1023).c_str()), EngineString(""));
    EXPECT_EQ(Resolve("smalfont.png"), 1) << "a pack name of 1023 bytes still fits";

    // An overlong pack name differs from a missing pack: the result is emptied and Enabled stays
    // 1, as for a missing entry.
    SetMediaPacks(EngineString(packName(1024).c_str()), EngineString(""));
    EXPECT_EQ(Resolve("smalfont.png"), 0);
    EXPECT_STREQ(Result, "");
    EXPECT_EQ(MediaResolver->Enabled, 1);
    Temp.Write("disk.txt", std::string("d"));
    EXPECT_EQ(Resolve("disk.txt"), 1) << "files on disk are still found";
}

} // namespace
