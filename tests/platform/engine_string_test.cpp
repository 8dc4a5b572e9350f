// EngineString: the shared empty buffer and the capacity rule
// trunc((length + 1) / 16) * 16 + 16.
#include "platform/engine_string.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks when an EngineString owns a buffer and when that buffer grows. Empty strings point at one
// shared buffer, marked by Capacity 0, while the others follow the rule above. Appending and
// assigning must also cope with a source inside the string's own text.
TEST(EngineString, EmptyStringsShareOneBufferThatIsNeverFreed) {
    EngineString a, b("");
    EngineString c(a);
    EXPECT_EQ(a.Text, b.Text);
    EXPECT_EQ(a.Text, c.Text);
    EXPECT_EQ(a.Capacity, 0);
    EXPECT_STREQ(a.c_str(), "");
    { EngineString d; }
    EXPECT_STREQ(a.c_str(), "") << "destroying an empty string keeps the shared buffer";
}

// The length plus its NUL decides: 14 gives 15 / 16 = 0 and so 16, while 15 gives 1 and so 32.
TEST(EngineString, GrowsToTheSixteenByteRule) {
    struct Case {
        int32_t Length, Capacity;
    } cases[] = {{1, 16}, {14, 16}, {15, 32}, {16, 32}, {31, 48}, {47, 64}, {100, 112}};
    for (const Case& c : cases) {
        EXPECT_EQ(EngineStringCapacityFor(c.Length), c.Capacity) << c.Length;
        EngineString s(std::string(std::size_t(c.Length), 'x').c_str());
        EXPECT_EQ(s.Length, c.Length);
        EXPECT_EQ(s.Capacity, c.Capacity) << c.Length;
    }
}

// A string built at 15 bytes would get 32, but an append that still fits keeps the buffer.
TEST(EngineString, AppendGrowsOnlyWhenRoomRunsOut) {
    EngineString s("abc");
    ASSERT_EQ(s.Capacity, 16);
    char* before = s.Text;
    AppendText(s, "defghijklmno"); // 15 bytes + NUL fit 16
    EXPECT_EQ(s.Text, before);
    AppendText(s, "p"); // 16 bytes: (16 + 1) / 16 * 16 + 16 = 32
    EXPECT_EQ(s.Capacity, 32);
    EXPECT_TRUE(IsStringEqualToText(s, "abcdefghijklmnop"));
    // 32 bytes need a capacity of 48, so the source sits in the very buffer being outgrown.
    AppendBytes(s, s.Text, s.Length); // its own text
    EXPECT_TRUE(IsStringEqualToText(s, "abcdefghijklmnopabcdefghijklmnop"));
    AssignText(s, s.Text + 16);
    EXPECT_TRUE(IsStringEqualToText(s, "abcdefghijklmnop"));
    EXPECT_FALSE(IsStringEqualToText(s, nullptr));
    AssignText(s, nullptr);
    EXPECT_TRUE(IsStringEqualToText(s, nullptr));
}

} // namespace
