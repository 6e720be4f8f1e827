#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct ArenaBlock;

// A best-fit heap inside one piece of memory, which begins with this record. Blocks lie in address order
// and cover the whole heap; each starts with a 32-byte header, and its data is a multiple of 32 bytes.
struct ArenaHeap {
    ArenaBlock* firstBlock;
    ArenaBlock* lowestFree; // null when no block is free
};

struct ArenaBlock {
    ArenaHeap* heap;
    ArenaBlock* next;
    ArenaBlock* previous; // null for the first
    std::uint32_t size;   // data bytes after the header
    std::uint32_t flags;  // ArenaBlockUsed
};

constexpr std::uint32_t kArenaBlockUnit = 32;
constexpr std::uint32_t ArenaBlockUsed = 0x1;
static_assert(sizeof(ArenaBlock) <= kArenaBlockUnit);

// Lays a heap out over `bytes` of memory; 0 when less than two block units are left for blocks.
std::int32_t ArenaHeapInit(void* memory, std::size_t bytes);

void* ArenaHeapAlloc(ArenaHeap* heap, std::uint32_t bytes);
void* ArenaHeapCalloc(ArenaHeap* heap, std::uint32_t count, std::uint32_t size);
// Null, and the data unchanged, when no block can hold the new size.
void* ArenaHeapRealloc(void* data, std::uint32_t bytes);
void ArenaHeapFree(void* data);

struct ArenaHeapStatistics {
    std::uint32_t usedTotal;
    std::uint32_t freeTotal;
    std::uint32_t largestUsed;
    std::uint32_t largestFree;
    std::uint32_t smallestUsed; // 0 when no block is used
    std::uint32_t smallestFree; // 0 when no block is free
};

std::int32_t ArenaHeapStats(const ArenaHeap* heap, ArenaHeapStatistics* statistics);

} // namespace engine
