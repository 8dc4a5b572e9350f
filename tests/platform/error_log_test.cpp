// The run log in the temporary folder: restart, append, and that neither
// follows a symbolic link planted at its path or writes into a FIFO there.
#include "platform/error_log.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks restarting and appending to the run log against what may already lie at its path:
// nothing, a file, a folder, a link or a FIFO. The tests plant that object first, call the log,
// then look at what is left on disk. Restart removes an old file, folder or link and begins anew,
// while append refuses a link or a FIFO.
std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class ErrorLog : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Temp.Ok()); }
    std::string LogPath() const { return Temp.File("ErrorLog.txt"); }
    TestTempFolder Temp;
};

// The other tests plant objects at LogPath(), which proves nothing unless the log really uses that
// path.
TEST_F(ErrorLog, LivesInTheTemporaryFolder) {
    EXPECT_EQ(ErrorLogPath(), LogPath());
}

TEST_F(ErrorLog, RestartReplacesTheOldLogAndAppendsFollow) {
    Temp.Write("ErrorLog.txt", std::string("old lines\n"));
    ASSERT_TRUE(RestartErrorLog());
    EXPECT_EQ(Text(ReadFileBytes(LogPath())), "Start new log...\n");
    ASSERT_TRUE(AppendErrorLog("# read error\n"));
    ASSERT_TRUE(AppendErrorLogFormat("%s %d\n", "line", 7));
    EXPECT_EQ(Text(ReadFileBytes(LogPath())), "Start new log...\n# read error\nline 7\n");
    struct stat st;
    ASSERT_EQ(stat(LogPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ErrorLog, AppendCreatesAMissingLog) {
    // Without a restart there is no opening line, just the text given.
    ASSERT_TRUE(AppendErrorLog("first\n"));
    EXPECT_EQ(Text(ReadFileBytes(LogPath())), "first\n");
    struct stat st;
    ASSERT_EQ(stat(LogPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ErrorLog, RestartRemovesAFolderOfThatName) {
    ASSERT_EQ(mkdir(LogPath().c_str(), 0700), 0);
    // With something inside, the folder cannot be removed by a plain rmdir.
    Temp.Write("ErrorLog.txt/inside", std::string("x"));
    ASSERT_TRUE(RestartErrorLog());
    EXPECT_EQ(Text(ReadFileBytes(LogPath())), "Start new log...\n");
}

TEST_F(ErrorLog, SymbolicLinkAtTheLogPathIsNeverFollowed) {
    Temp.Write("victim", std::string("keep"));
    ASSERT_EQ(symlink(Temp.File("victim").c_str(), LogPath().c_str()), 0);
    EXPECT_FALSE(AppendErrorLog("through the link\n"));
    EXPECT_EQ(Text(ReadFileBytes(Temp.File("victim"))), "keep");

    ASSERT_TRUE(RestartErrorLog()) << "restart removes the link itself";
    EXPECT_EQ(Text(ReadFileBytes(Temp.File("victim"))), "keep");
    struct stat st;
    // lstat looks at the path itself; stat would follow a link and describe its target.
    ASSERT_EQ(lstat(LogPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(ErrorLog, FifoAtTheLogPathIsRefusedWithoutBlocking) {
    // Nothing reads this FIFO, so an ordinary blocking open for writing would hang the test.
    ASSERT_EQ(mkfifo(LogPath().c_str(), 0600), 0);
    EXPECT_FALSE(AppendErrorLog("x\n"));
}

TEST_F(ErrorLog, RefusedWhenItsPathIsAMemoryFileName) {
    // This folder value makes the whole log path read as a memory file name, which both calls
    // refuse.
    setenv("TMPDIR", "mem://       4.            1000", 1);
    EXPECT_FALSE(AppendErrorLog("x\n"));
    EXPECT_FALSE(RestartErrorLog());
}

} // namespace
