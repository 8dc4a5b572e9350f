// MemoryFileName formatting, parsing and the registry of live blocks.
#include "platform/memory_file_name.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {
// Turns a block's size and address into a text name and back, and keeps the list of blocks such a
// name may open. A lookup parses the name into two numbers and searches the list for an entry that
// matches both, so the address in the text is compared and not dereferenced. Registering first
// drops an earlier entry for the same address, which keeps one entry per address. The list takes
// no lock, so calls from several threads need one outside.
struct LiveBlock {
    const void* Address;
    uint32_t Size;
};
std::vector<LiveBlock>& LiveBlocks() {
    static std::vector<LiveBlock> blocks;
    return blocks;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads spaces then hexadecimal digits from p up to end; false when no digit
// came, a non-digit follows or the value does not fit maxDigits digits.
bool ReadHexField(const char* p, const char* end, int maxDigits, uint64_t* value) {
    while (p < end && *p == ' ')
        ++p;
    if (p == end)
        return false;
    uint64_t v = 0;
    int digits = 0;
    for (; p < end; ++p) {
        int d = HexDigit(*p);
        if (d < 0)
            return false;
        // Leading zeros are not counted, so "0012" has two digits. At most 16 counted digits fill
        // the 64 bits, so the shift below loses none.
        if (v != 0 || d != 0)
            ++digits;
        if (digits > maxDigits)
            return false;
        v = (v << 4) | static_cast<uint64_t>(d);
    }
    *value = v;
    return true;
}
} // namespace

bool IsMemoryFileName(const char* name) {
    return name && std::strncmp(name, "mem://", 6) == 0;
}

void FormatMemoryFileName(char* out, std::size_t outSize, const void* block, uint32_t size) {
    std::snprintf(out, outSize, "mem://%8x.%16llx", static_cast<unsigned>(size),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(block)));
}

bool ParseMemoryFileName(const char* name, uint32_t* size, uint64_t* address) {
    if (!IsMemoryFileName(name))
        return false;
    std::size_t len = std::strlen(name);
    // The "." stands at index 14, after 6 prefix and 8 size characters; a length of 16 leaves at
    // least one character for the address.
    if (len < 16 || name[14] != '.')
        return false;
    uint64_t s = 0, a = 0;
    if (!ReadHexField(name + 6, name + 14, 8, &s) || !ReadHexField(name + 15, name + len, 16, &a))
        return false;
    *size = static_cast<uint32_t>(s);
    *address = a;
    return true;
}

bool RegisterMemoryBlock(const void* block, uint32_t size) {
    if (!block)
        return false;
    // The old entry goes before the new one is added, so a failed push_back leaves the block
    // unregistered, not listed with its old size.
    UnregisterMemoryBlock(block);
    try {
        LiveBlocks().push_back({block, size});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void UnregisterMemoryBlock(const void* block) {
    auto& blocks = LiveBlocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].Address == block) {
            // The last entry fills the gap, so the list does not keep its order.
            blocks[i] = blocks.back();
            blocks.pop_back();
            return;
        }
    }
}

bool LookupMemoryFileName(const char* name, const uint8_t** data, uint32_t* size) {
    uint32_t s = 0;
    uint64_t a = 0;
    if (!ParseMemoryFileName(name, &s, &a))
        return false;
    for (const LiveBlock& b : LiveBlocks()) {
        if (reinterpret_cast<uintptr_t>(b.Address) == a && b.Size == s) {
            *data = static_cast<const uint8_t*>(b.Address);
            *size = s;
            return true;
        }
    }
    return false;
}
