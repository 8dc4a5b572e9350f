// The MemoryFileName form ("mem://%8x.%16llx": size in 8 columns, "." as the
// 15th character, the 64-bit address after it, read to the end of the name)
// and the registry that lets a name open only a live block of its size.
#include "platform/memory_file_name.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Makes a pointer out of a bare number; these tests only format it and never read through it. The
// cases that use the upper half of the address need 64-bit pointers.
const void* At(uint64_t address) {
    return reinterpret_cast<const void*>(uintptr_t(address));
}

// The name takes 6 + 8 + 1 + 16 = 31 characters and a terminator, so 64 bytes leave room to spare.
std::string NameOf(uint64_t address, uint32_t size) {
    char name[64];
    FormatMemoryFileName(name, sizeof name, At(address), size);
    return name;
}

struct FormCase {
    uint64_t Address;
    uint32_t Size;
    const char* Name;
};

class MemoryFileNameForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(MemoryFileNameForm, WritesAndReadsBackUnchanged) {
    const FormCase& c = GetParam();
    std::string name = NameOf(c.Address, c.Size);
    EXPECT_EQ(name, c.Name);
    EXPECT_EQ(name.size(), std::size_t(MemoryFileNameLength));
    EXPECT_EQ(name[14], '.') << "the 15th character";
    uint32_t size = 0;
    uint64_t address = 0;
    ASSERT_TRUE(ParseMemoryFileName(name.c_str(), &size, &address));
    EXPECT_EQ(size, c.Size);
    EXPECT_EQ(address, c.Address);
}

// 1234 is 4d2 in hexadecimal, padded with five spaces to fill 8 columns. The sizes 80000000 and
// ffffffff would come back wrong if they passed through a signed 32-bit number, and the last two
// addresses test the same for 64 bits.
INSTANTIATE_TEST_SUITE_P(Values, MemoryFileNameForm,
                         ::testing::Values(FormCase{0xa31f20, 1234,
                                                    "mem://     4d2.          a31f20"},
                                           FormCase{0x1000, 0, "mem://       0.            1000"},
                                           FormCase{0x8000000000000010ull, 0x80000000u,
                                                    "mem://80000000.8000000000000010"},
                                           FormCase{0xffffffffffffffffull, 0xffffffffu,
                                                    "mem://ffffffff.ffffffffffffffff"}));

TEST(MemoryFileNameParse, ReadsTheAddressToTheEndOfTheName) {
    uint32_t size = 0;
    uint64_t address = 0;
    // The 23-character form with a 32-bit address reads the same way.
    ASSERT_TRUE(ParseMemoryFileName("mem://     4d2.  a31f20", &size, &address));
    // The size keeps its 8 columns and only the address field is narrower: 6 + 8 + 1 + 8 = 23
    // characters. The parser therefore cannot insist on the full length.
    EXPECT_EQ(size, 1234u);
    EXPECT_EQ(address, 0xa31f20u);
}

TEST(MemoryFileNameParse, RefusesMalformedNames) {
    // Spaces may pad a number in front but not interrupt it, and nothing may follow the address.
    // The overlong address has 18 hexadecimal digits where 16 fill 64 bits; it must be refused
    // rather than cut, or it would name some other address.
    const char* bad[] = {
        "mem:/     4d2.          a31f20",  // not the prefix
        "MEM://     4d2.          a31f20", // the prefix is case-sensitive
        "mem://     4d2          a31f20",  // no "." at the 15th character
        "mem://     4d2.",                 // no address
        "mem://        .          a31f20", // no size digits
        "mem://     4g2.          a31f20", // not hexadecimal
        "mem://     4d2.          a31f20x",
        "mem://     4d2. 1a31f20a31f20a31f2", // more than 64 bits
        "mem://     4d2.  a31f 20",
        "",
    };
    for (const char* name : bad) {
        uint32_t size = 0;
        uint64_t address = 0;
        EXPECT_FALSE(ParseMemoryFileName(name, &size, &address)) << '"' << name << '"';
    }
    EXPECT_FALSE(IsMemoryFileName(nullptr));
    // The bare prefix passes with neither size nor address, so a true answer says only how the
    // name begins, not that it can be parsed or opened.
    EXPECT_TRUE(IsMemoryFileName("mem://"));
}

TEST(MemoryFileNameRegistry, OpensOnlyLiveBlocksOfExactlyTheirSize) {
    static uint8_t block[32];
    static uint8_t other[8];
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    std::string name = NameOf(uintptr_t(block), sizeof block);
    EXPECT_FALSE(LookupMemoryFileName(name.c_str(), &data, &size)) << "unknown block";

    ASSERT_TRUE(RegisterMemoryBlock(block, sizeof block));
    // The second block stays registered while the first is changed and removed, to show at the end
    // that its entry is unaffected.
    ASSERT_TRUE(RegisterMemoryBlock(other, sizeof other));
    ASSERT_TRUE(LookupMemoryFileName(name.c_str(), &data, &size));
    EXPECT_EQ(data, block);
    EXPECT_EQ(size, sizeof block);
    EXPECT_FALSE(LookupMemoryFileName(NameOf(uintptr_t(block), 31).c_str(), &data, &size))
        << "a smaller size than the block's";
    EXPECT_FALSE(LookupMemoryFileName(NameOf(uintptr_t(block), 33).c_str(), &data, &size))
        << "a larger size than the block's";
    // These 31 bytes lie wholly within the block, but an entry is found by its start address
    // alone.
    EXPECT_FALSE(LookupMemoryFileName(NameOf(uintptr_t(block) + 1, 31).c_str(), &data, &size))
        << "an address inside the block";

    ASSERT_TRUE(RegisterMemoryBlock(block, 4));
    EXPECT_FALSE(LookupMemoryFileName(name.c_str(), &data, &size))
        << "registering again replaces the size";

    // The lookup after this uses size 4, the one registered last. It can therefore fail only
    // because the entry is gone, not because the size differs.
    UnregisterMemoryBlock(block);
    EXPECT_FALSE(LookupMemoryFileName(NameOf(uintptr_t(block), 4).c_str(), &data, &size))
        << "stale name";
    EXPECT_TRUE(LookupMemoryFileName(NameOf(uintptr_t(other), 8).c_str(), &data, &size));
    UnregisterMemoryBlock(other);
    // Null is refused even with a size of 0, so an empty block still needs a real address.
    EXPECT_FALSE(RegisterMemoryBlock(nullptr, 0));
}

} // namespace
