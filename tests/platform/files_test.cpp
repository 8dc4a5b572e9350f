// File names ("/" and "\" both separate folders) and the helpers that work
// safely in the shared temporary folder.
#include "platform/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(FileNames, FinalComponentFollowsTheLastSeparatorOfEitherKind) {
    // The mixed case "a\\b/c" shows that the later separator wins whatever its kind. A name that
    // ends in a separator has an empty final component.
    struct Case {
        const char* Name;
        const char* Final;
    } cases[] = {{"smalfont.png", "smalfont.png"},
                 {"Media/smalfont.png", "smalfont.png"},
                 {"Media\\Fonts\\about.png", "about.png"},
                 {"a\\b/c", "c"},
                 {"folder/", ""},
                 {"", ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(FinalNameComponent(c.Name), c.Final) << c.Name;
    EXPECT_EQ(ToSystemPath("Media\\x\\y.png"), "Media/x/y.png");
}

TEST(FileNames, ExistingFileMeansAFileNotAFolder) {
    TestTempFolder temp;
    ASSERT_TRUE(temp.Ok());
    temp.Write("f.txt", std::string("x"));
    ASSERT_EQ(mkdir(temp.File("d").c_str(), 0700), 0);
    EXPECT_TRUE(IsExistingFile(temp.File("f.txt").c_str()));
    EXPECT_TRUE(IsExistingFile((temp.Path() + "\\f.txt").c_str()));
    EXPECT_FALSE(IsExistingFile(temp.File("d").c_str()));
    EXPECT_FALSE(IsExistingFile(temp.File("missing").c_str()));
    EXPECT_FALSE(IsExistingFile(""));
    EXPECT_FALSE(IsExistingFile(nullptr));
}

TEST(TempFiles, TempFolderComesFromTmpdir) {
    TestTempFolder temp;
    ASSERT_TRUE(temp.Ok());
    // TMPDIR holds the path without a final slash, and the result has one added, so a file name
    // can be appended directly. The fallback below ends in a slash too.
    EXPECT_EQ(TempFolder(), temp.Path() + "/");
    unsetenv("TMPDIR");
    EXPECT_EQ(TempFolder(), "/tmp/");
}

TEST(TempFiles, RemoveNeverFollowsALink) {
    TestTempFolder temp;
    ASSERT_TRUE(temp.Ok());
    ASSERT_EQ(mkdir(temp.File("target").c_str(), 0700), 0);
    temp.Write("target/keep", std::string("k"));
    // Two links lead to the same folder: one is removed directly, the other sits inside a tree
    // that is removed whole. Following either would delete target/keep.
    ASSERT_EQ(symlink(temp.File("target").c_str(), temp.File("link").c_str()), 0);
    ASSERT_EQ(mkdir(temp.File("tree").c_str(), 0700), 0);
    ASSERT_EQ(symlink(temp.File("target").c_str(), temp.File("tree/inner").c_str()), 0);

    EXPECT_TRUE(RemovePathNoFollow(temp.File("link")));
    EXPECT_TRUE(RemovePathNoFollow(temp.File("tree")));
    // A path that does not exist counts as success, since nothing is left there either way.
    EXPECT_TRUE(RemovePathNoFollow(temp.File("missing")));
    struct stat st;
    // lstat looks at the entry itself. stat would follow a link, and so could not tell a removed
    // link from one left behind with its target missing.
    EXPECT_NE(lstat(temp.File("link").c_str(), &st), 0);
    EXPECT_NE(lstat(temp.File("tree").c_str(), &st), 0);
    EXPECT_TRUE(IsExistingFile(temp.File("target/keep").c_str()))
        << "what a link points at is left alone";
}

TEST(TempFiles, CreateIsExclusiveNeverThroughALinkAndPrivate) {
    TestTempFolder temp;
    ASSERT_TRUE(temp.Ok());
    int fd = CreateFileExclusive(temp.File("new"));
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(WriteAllBytes(fd, "abc", 3));
    close(fd);
    struct stat st;
    ASSERT_EQ(stat(temp.File("new").c_str(), &st), 0);
    // The mask keeps only the permission bits, as st_mode also holds the file type. Owner read and
    // write alone means that other users of a shared folder cannot open the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 3);

    EXPECT_LT(CreateFileExclusive(temp.File("new")), 0) << "an existing file";
    // The link's target does not exist, so a plain creating open would follow the link and make
    // "absent". Exclusive creation fails on the link itself, and the lstat below confirms that no
    // target appeared.
    ASSERT_EQ(symlink(temp.File("absent").c_str(), temp.File("dangling").c_str()), 0);
    EXPECT_LT(CreateFileExclusive(temp.File("dangling")), 0) << "a dangling link";
    EXPECT_NE(lstat(temp.File("absent").c_str(), &st), 0) << "nothing made through the link";
}

} // namespace
