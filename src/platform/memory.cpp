// Guarded, zero-filled allocation.
#include "platform/memory.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

std::size_t AllocationLimitBytes = std::size_t(8) << 30;

namespace {
// A large block comes fresh from the system and is not touched yet: let it
// be backed by huge pages, so that filling it costs one page fault per 2 MiB
// instead of one per 4 KiB.
void AdviseHugePages(void* block, std::size_t bytes) {
    constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;
    if (!block || bytes < 4 * HugePage)
        return;
    std::uintptr_t start =
        (reinterpret_cast<std::uintptr_t>(block) + HugePage - 1) & ~(HugePage - 1);
    std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(HugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
} // namespace

bool AllocationFits(std::int64_t count, std::size_t elementSize) {
    if (count < 0 || elementSize == 0)
        return count >= 0;
    return static_cast<std::uint64_t>(count) <= AllocationLimitBytes / elementSize;
}

void* AllocateZeroed(std::int64_t count, std::size_t elementSize) {
    if (!AllocationFits(count, elementSize))
        return nullptr;
    std::size_t bytes = static_cast<std::size_t>(count) * elementSize;
    void* block = std::calloc(bytes == 0 ? 1 : bytes, 1);
    AdviseHugePages(block, bytes);
    return block;
}

void* AllocateBlock(std::int64_t count, std::size_t elementSize) {
    if (!AllocationFits(count, elementSize))
        return nullptr;
    std::size_t bytes = static_cast<std::size_t>(count) * elementSize;
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    AdviseHugePages(block, bytes);
    return block;
}

void ReleaseBlock(void* block) {
    std::free(block);
}

void* ShrinkBlock(void* block, std::size_t bytes) {
    void* shrunk = std::realloc(block, bytes == 0 ? 1 : bytes);
    return shrunk ? shrunk : block;
}
