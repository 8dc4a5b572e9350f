// Bytes held in a block of their own and registered under their
// MemoryFileName for the life of the object, so that readers open them as
// they open a file. A registration that fails fails the test.
#pragma once

#include "platform/memory_file_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class RegisteredBlock {
  public:
    explicit RegisteredBlock(const std::vector<uint8_t>& bytes)
        : Size(static_cast<uint32_t>(bytes.size())) {
        // Never null, even when empty, so that its address is unique while
        // it is registered.
        Block = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
        if (!Block) {
            ADD_FAILURE() << "no memory for a block of " << bytes.size() << " bytes";
            return;
        }
        if (!bytes.empty())
            std::memcpy(Block, bytes.data(), bytes.size());
        EXPECT_TRUE(RegisterMemoryBlock(Block, Size)) << "block of " << Size << " bytes";
        FormatMemoryFileName(NameText, sizeof NameText, Block, Size);
    }
    explicit RegisteredBlock(const std::string& text)
        : RegisteredBlock(std::vector<uint8_t>(text.begin(), text.end())) {}
    ~RegisteredBlock() {
        UnregisterMemoryBlock(Block);
        std::free(Block);
    }
    RegisteredBlock(const RegisteredBlock&) = delete;
    RegisteredBlock& operator=(const RegisteredBlock&) = delete;

    // The MemoryFileName of the block.
    const char* Name() const { return NameText; }

  private:
    uint8_t* Block = nullptr;
    uint32_t Size = 0;
    char NameText[64] = {};
};
