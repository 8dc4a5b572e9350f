// FileStream over both of its backends, a disk file and a registered memory
// block: one suite runs on each, so the two cannot drift apart except in the
// one rule where they differ (a short read: false on disk, true in memory).
#include "platform/file_stream.h"
#include "platform/memory_file_name.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Decides the branch taken in Open and in ShortReadResult. The suite is instantiated with both
// values, so each TEST_P body below runs once per backend.
enum class Backend { Disk, Memory };

// Fills n bytes from a linear congruential generator with a fixed start value, so every run sees
// the same contents and a failure can be repeated. Varied bytes also expose a read from a wrong
// offset, which a constant fill would hide.
std::vector<uint8_t> Pattern(std::size_t n) {
    std::vector<uint8_t> bytes(n);
    uint32_t x = 12345;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the state because the low bits of such a generator repeat
        // quickly. The lowest byte would cycle every 256 steps, and a read displaced by a multiple
        // of 256 would then go unnoticed.
        b = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
}

class FileStreamBackends : public ::testing::TestWithParam<Backend> {
  protected:
    void TearDown() override {
        // The stream is closed before its block is freed, since a memory stream reads from that
        // block. This also runs after a test that stopped early, when the stream may never have
        // been opened.
        CloseStream(Stream);
        if (Block) {
            // The registry entry goes before the memory does, so that at no moment can a name open
            // a freed block.
            UnregisterMemoryBlock(Block);
            std::free(Block);
        }
    }

    // Opens a stream whose input is exactly contents, on the backend under test.
    void Open(const std::vector<uint8_t>& contents) {
        ASSERT_TRUE(Temp.Ok());
        if (GetParam() == Backend::Disk) {
            Temp.Write("input.bin", contents);
            ASSERT_TRUE(OpenStreamForRead(Stream, Temp.File("input.bin").c_str()));
        } else {
            // The extra byte keeps the request above zero. malloc(0) may return null, and a null
            // block cannot be registered, so the empty input would fail here without it.
            Block = static_cast<uint8_t*>(std::malloc(contents.size() + 1));
            // An empty vector may return null from data(), and memcpy must not be given a null
            // pointer even for zero bytes.
            if (!contents.empty())
                std::memcpy(Block, contents.data(), contents.size());
            // Registration has to come before the open: a well-formed name of an unregistered
            // block is refused.
            ASSERT_TRUE(RegisterMemoryBlock(Block, uint32_t(contents.size())));
            char name[64];
            FormatMemoryFileName(name, sizeof name, Block, uint32_t(contents.size()));
            ASSERT_TRUE(OpenStreamForRead(Stream, name));
        }
        ASSERT_EQ(Stream.Size, contents.size());
        ASSERT_EQ(Stream.Position, 0u);
    }

    // What a read that cannot get all its bytes returns on this backend.
    bool ShortReadResult() const { return GetParam() == Backend::Memory; }

    TestTempFolder Temp;
    FileStream Stream;
    // Stays null on the disk backend, which is how TearDown knows there is nothing to unregister
    // or free.
    uint8_t* Block = nullptr;
};

TEST_P(FileStreamBackends, ReadsAskedBytesInOrder) {
    Open({'A', 'B', 'C', 0x01, 0x02, 0x03, 0x84, 'Z'});
    char abc[3];
    ASSERT_TRUE(ReadStreamBytes(Stream, abc, 3));
    EXPECT_EQ(std::memcmp(abc, "ABC", 3), 0);
    int32_t v = 0;
    ASSERT_TRUE(ReadStreamInt32(Stream, &v));
    // The integer starts at offset 3, so it is not aligned within the input. Its last byte, 0x84,
    // sets the top bit, so the value is negative and a wrong byte order cannot pass.
    EXPECT_EQ(v, int32_t(0x84030201u)) << "four raw bytes, little-endian";
    EXPECT_EQ(Stream.Position, 7u);
}

TEST_P(FileStreamBackends, ShortReadCopiesWhatIsLeft) {
    Open({'a', 'b', 'c', 'd', 'e'});
    char buffer[8];
    ASSERT_TRUE(ReadStreamBytes(Stream, buffer, 3));
    // The dots mark what the read leaves alone. Three of five bytes are gone, so a request for 4
    // finds only "de" and the last two dots must survive.
    std::memset(buffer, '.', sizeof buffer);
    EXPECT_EQ(ReadStreamBytes(Stream, buffer, 4), ShortReadResult());
    EXPECT_EQ(std::string(buffer, 4), "de..") << "both copy the bytes that remain";
    EXPECT_EQ(Stream.Position, Stream.Size);
}

TEST_P(FileStreamBackends, ReadAtTheVeryEndCopiesNothing) {
    Open({1, 2, 3, 4});
    int32_t v = 0;
    ASSERT_TRUE(ReadStreamInt32(Stream, &v));
    // A recognisable pattern shows that nothing is written, even on the memory backend, where the
    // call returns true. There the result alone cannot tell a caller whether the value was filled.
    int32_t untouched = 0x5a5a5a5a;
    EXPECT_EQ(ReadStreamInt32(Stream, &untouched), ShortReadResult());
    EXPECT_EQ(untouched, 0x5a5a5a5a);
    char c = '?';
    EXPECT_EQ(ReadStreamBytes(Stream, &c, 1), ShortReadResult());
    EXPECT_EQ(c, '?');
    EXPECT_EQ(ReadStreamAvailable(Stream, &c, 1), 0);
    EXPECT_EQ(Stream.Position, 4u) << "a reader sees the end only by Position == Size";
}

TEST_P(FileStreamBackends, EmptyInputEndsAtOnce) {
    Open({});
    char c = '?';
    EXPECT_EQ(ReadStreamBytes(Stream, &c, 1), ShortReadResult());
    EXPECT_TRUE(ReadStreamBytes(Stream, &c, 0)) << "zero bytes always come";
    EXPECT_EQ(c, '?');
}

TEST_P(FileStreamBackends, NegativeCountsReadNothing) {
    Open({1, 2, 3});
    char buffer[4] = {};
    // A negative count is an error on both backends, unlike a short read, which memory reports as
    // true. ReadStreamAvailable returns a count, so it answers 0 instead.
    EXPECT_FALSE(ReadStreamBytes(Stream, buffer, -1));
    EXPECT_EQ(ReadStreamAvailable(Stream, buffer, -5), 0);
    EXPECT_EQ(Stream.Position, 0u);
}

TEST_P(FileStreamBackends, AvailableCountsTheSameOnBoth) {
    Open({1, 2, 3, 4, 5, 6});
    uint8_t buffer[16];
    EXPECT_EQ(ReadStreamAvailable(Stream, buffer, 4), 4);
    // Four of the six bytes are taken, so asking for 16 yields the last two, 5 and 6, in buffer[0]
    // and buffer[1].
    EXPECT_EQ(ReadStreamAvailable(Stream, buffer, 16), 2);
    EXPECT_EQ(buffer[1], 6);
    EXPECT_EQ(ReadStreamAvailable(Stream, buffer, 16), 0);
}

TEST_P(FileStreamBackends, SeekStaysInsideTheInput) {
    std::vector<uint8_t> contents = Pattern(100);
    Open(contents);
    // The size itself is a valid target and means the end of the input; 101 is the first position
    // past it. The two refused seeks that follow must leave the position at 100.
    EXPECT_TRUE(SeekStream(Stream, 100));
    EXPECT_FALSE(SeekStream(Stream, 101));
    EXPECT_FALSE(SeekStream(Stream, -1));
    EXPECT_EQ(Stream.Position, 100u) << "a refused seek leaves the position";
    ASSERT_TRUE(SeekStream(Stream, 37));
    uint8_t b = 0;
    ASSERT_TRUE(ReadStreamBytes(Stream, &b, 1));
    EXPECT_EQ(b, contents[37]);
}

// Reads of mixed sizes with seeks, over an input larger than the disk buffer:
// every byte must come from its own position whatever the buffer holds.
TEST_P(FileStreamBackends, MixedReadsAcrossBufferBoundaries) {
    std::vector<uint8_t> contents = Pattern(300000);
    Open(contents);
    struct Step {
        int64_t Seek; // -1: no seek
        int32_t Read;
    };
    // The first two reads end exactly at 65536 and the third takes the one byte after it. The 12
    // bytes from 65530 run to 65541, across that same boundary, and the seeks to 10 and 0 go back
    // to bytes read long before. The last step ends at 300000, the exact end, so no read here is
    // short.
    const Step steps[] = {{-1, 1},      {-1, 65535}, {-1, 1},  {-1, 70000}, {10, 3},
                          {-1, 131072}, {65530, 12}, {0, 100}, {-1, 65536}, {299990, 10}};
    for (const Step& step : steps) {
        if (step.Seek >= 0) {
            ASSERT_TRUE(SeekStream(Stream, step.Seek));
        }
        // Taken before the read, which moves the position on: this is the offset in contents where
        // the bytes must come from.
        uint32_t at = Stream.Position;
        std::vector<uint8_t> got(static_cast<std::size_t>(step.Read));
        ASSERT_TRUE(ReadStreamBytes(Stream, got.data(), step.Read));
        ASSERT_EQ(std::memcmp(got.data(), contents.data() + at, got.size()), 0)
            << "read of " << step.Read << " at " << at;
    }
}

TEST_P(FileStreamBackends, OneByteReadsReadTheWholeInput) {
    std::vector<uint8_t> contents = Pattern(140000);
    Open(contents);
    std::vector<uint8_t> got;
    uint8_t b = 0;
    // The position test is what ends the loop on the memory backend, where a read at the end still
    // returns true. With the read's result alone, the loop would go on appending there forever.
    while (Stream.Position < Stream.Size && ReadStreamBytes(Stream, &b, 1))
        got.push_back(b);
    EXPECT_EQ(got, contents);
}

INSTANTIATE_TEST_SUITE_P(Both, FileStreamBackends,
                         ::testing::Values(Backend::Disk, Backend::Memory), [](const auto& info) {
                             // Gives readable test names, such as
                             // Both/FileStreamBackends.EmptyInputEndsAtOnce/Disk, in place of an
                             // index.
                             return info.param == Backend::Disk ? "Disk" : "Memory";
                         });

TEST(FileStreamOpen, RefusesWhatIsNoReadableInput) {
    TestTempFolder temp;
    ASSERT_TRUE(temp.Ok());
    ASSERT_EQ(mkdir(temp.File("folder").c_str(), 0700), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // An open that waited would hang the test rather than fail it.
    ASSERT_EQ(mkfifo(temp.File("fifo").c_str(), 0600), 0);
    FileStream stream;
    EXPECT_FALSE(OpenStreamForRead(stream, nullptr));
    EXPECT_FALSE(OpenStreamForRead(stream, ""));
    EXPECT_FALSE(OpenStreamForRead(stream, temp.File("missing").c_str()));
    EXPECT_FALSE(OpenStreamForRead(stream, temp.File("folder").c_str()));
    EXPECT_FALSE(OpenStreamForRead(stream, temp.File("fifo").c_str()))
        << "a FIFO is refused, without waiting for a writer";
    EXPECT_FALSE(IsStreamOpen(stream));
}

TEST(FileStreamOpen, AFileCutShortAfterOpeningEndsWhereItNowEnds) {
    TestTempFolder temp;
    ASSERT_TRUE(temp.Ok());
    temp.Write("cut.bin", std::string(100, 'c'));
    FileStream stream;
    ASSERT_TRUE(OpenStreamForRead(stream, temp.File("cut.bin").c_str()));
    // The stream recorded a size of 100 when it opened, and the file is cut underneath it. The
    // next read meets the end after 10 bytes and must lower Size to 10, or Position == Size would
    // no longer mark the end.
    ASSERT_EQ(truncate(temp.File("cut.bin").c_str(), 10), 0);
    char got[100];
    EXPECT_EQ(ReadStreamAvailable(stream, got, 100), 10);
    EXPECT_EQ(stream.Position, 10u);
    EXPECT_EQ(stream.Size, 10u) << "the input ends where the file now ends";
    EXPECT_EQ(ReadStreamAvailable(stream, got, 1), 0);
    EXPECT_FALSE(ReadStreamBytes(stream, got, 1));
}

TEST(FileStreamOpen, BackslashesSeparateFolders) {
    TestTempFolder temp;
    ASSERT_TRUE(temp.Ok());
    ASSERT_EQ(mkdir(temp.File("sub").c_str(), 0700), 0);
    temp.Write("sub/x.txt", std::string("x"));
    // On a POSIX system a backslash is an ordinary file name character, so this opens only if the
    // name is converted first.
    std::string name = temp.Path() + "\\sub\\x.txt";
    FileStream stream;
    EXPECT_TRUE(OpenStreamForRead(stream, name.c_str()));
}

TEST(FileStreamOpen, MemoryNamesOpenOnlyLiveBlocksOfTheirSize) {
    static uint8_t block[16] = {1, 2, 3};
    char name[64], wrongSize[64];
    // Formatting needs no registration. The text of the name stays the same throughout the test,
    // and only the registry changes whether it opens.
    FormatMemoryFileName(name, sizeof name, block, sizeof block);
    FormatMemoryFileName(wrongSize, sizeof wrongSize, block, sizeof block - 1);
    FileStream stream;
    EXPECT_FALSE(OpenStreamForRead(stream, name)) << "never registered";
    ASSERT_TRUE(RegisterMemoryBlock(block, sizeof block));
    EXPECT_TRUE(OpenStreamForRead(stream, name));
    // A size of 15 would lie within the 16-byte block, yet it is refused: the size has to match
    // exactly, not merely fit.
    EXPECT_FALSE(OpenStreamForRead(stream, wrongSize));
    UnregisterMemoryBlock(block);
    EXPECT_FALSE(OpenStreamForRead(stream, name)) << "stale";
}

} // namespace
