// Guarded, zero-filled allocation.
#include "platform/memory.h"

#include <cstdlib>

std::size_t AllocationLimitBytes = std::size_t(8) << 30;

bool AllocationFits(std::int64_t count, std::size_t elementSize) {
    if (count < 0 || elementSize == 0)
        return count >= 0;
    return static_cast<std::uint64_t>(count) <= AllocationLimitBytes / elementSize;
}

void* AllocateZeroed(std::int64_t count, std::size_t elementSize) {
    if (!AllocationFits(count, elementSize))
        return nullptr;
    std::size_t bytes = static_cast<std::size_t>(count) * elementSize;
    return std::calloc(bytes == 0 ? 1 : bytes, 1);
}

void* AllocateBlock(std::int64_t count, std::size_t elementSize) {
    if (!AllocationFits(count, elementSize))
        return nullptr;
    std::size_t bytes = static_cast<std::size_t>(count) * elementSize;
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void ReleaseBlock(void* block) {
    std::free(block);
}

void* ShrinkBlock(void* block, std::size_t bytes) {
    void* shrunk = std::realloc(block, bytes == 0 ? 1 : bytes);
    return shrunk ? shrunk : block;
}
