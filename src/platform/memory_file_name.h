// MemoryFileName: a name "mem://" + size + "." + address that file readers
// open in place of a path, reading the block it names.
//
// Form on this platform: "mem://%8x.%16llx": the size right-aligned in 8
// lower-case hexadecimal columns, the "." as the 15th character, then the
// 64-bit address right-aligned in 16 columns (31 characters in all). Readers
// skip leading spaces in both fields and read the address to the end of the
// name.
//
// A name is only honoured when it names a block that is registered here, at
// exactly that address and of exactly that size: resolvers register the
// blocks they hand out and unregister them when the block is released, so a
// stale or made-up name fails like a missing file instead of opening
// arbitrary memory.
//  [X] format, parse, registry of live blocks
//  [ ] no ownership: the registry never frees a block
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MemoryFileNameLength = 31;

// True when the first six bytes are exactly "mem://".
bool IsMemoryFileName(const char* name);

// Writes the name of a block into out (at least 32 bytes).
void FormatMemoryFileName(char* out, std::size_t outSize, const void* block, uint32_t size);

// Reads the size and address fields; false when the name is not well formed.
bool ParseMemoryFileName(const char* name, uint32_t* size, uint64_t* address);

// Registry of blocks that may be opened through their name. Registering a
// block again replaces its size; false (nothing registered) for a null block
// or when the registry cannot grow.
bool RegisterMemoryBlock(const void* block, uint32_t size);
void UnregisterMemoryBlock(const void* block);

// The block a name stands for: true only for a well-formed name of a live
// block of exactly that size.
bool LookupMemoryFileName(const char* name, const uint8_t** data, uint32_t* size);
