// Guarded allocation for storage whose size comes from data: the element
// count times the element size is computed in 64 bits and checked against a
// process-wide limit before anything is allocated.
//  [X] overflow-safe size computation, a limit tests can lower
//  [ ] no pooling: each block is an ordinary heap block
#pragma once
#include <cstddef>
#include <cstdint>

// Largest single block the system will ask for (default 8 GiB). Tests lower
// it to exercise allocation failures without exhausting the machine.
extern std::size_t AllocationLimitBytes;

// True when count elements of elementSize bytes fit in one block under the
// limit (count may be any non-negative 64-bit number).
bool AllocationFits(std::int64_t count, std::size_t elementSize);

// Zero-filled block of count * elementSize bytes (at least one byte, so an
// empty block still has a unique address), or null when it does not fit or
// cannot be had. Release with ReleaseBlock.
void* AllocateZeroed(std::int64_t count, std::size_t elementSize);
// The same without the zero fill, for blocks the caller overwrites at once.
void* AllocateBlock(std::int64_t count, std::size_t elementSize);
void ReleaseBlock(void* block);
// Cuts a block down to its first bytes (at least one is kept); the block
// itself when it cannot be moved.
void* ShrinkBlock(void* block, std::size_t bytes);
