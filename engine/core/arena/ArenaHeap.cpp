/*
 * Manages one caller-supplied stretch of memory as a heap of variable-sized blocks. The heap
 * record sits at its start, followed by blocks linked in address order, each with its header one
 * unit before its data. Allocation searches for the best fit from the lowest free block and splits
 * off what is left over; freeing merges a block with free neighbours. Each operation that changes
 * blocks must keep both the links and the heap's lowestFree right, because the search never looks
 * below that block.
 */
#include "engine/core/arena/ArenaHeap.h"

#include <cstring>
#include <functional>

namespace engine {
namespace {

// A block is split only when the rest holds a header and at least one unit of data.
constexpr std::uint32_t kSplitMargin = 2 * kArenaBlockUnit;

// The mask works only while the block unit is a power of two.
std::uintptr_t RoundUp(std::uintptr_t value) {
    return (value + kArenaBlockUnit - 1) & ~static_cast<std::uintptr_t>(kArenaBlockUnit - 1);
}

// Refuses sizes that would wrap past 32 bits when rounded up; 0 stays 0.
bool RoundSize(std::uint32_t& bytes) {
    if (bytes > UINT32_MAX - (kArenaBlockUnit - 1)) {
        return false;
    }
    bytes = static_cast<std::uint32_t>(RoundUp(bytes));
    return true;
}

bool IsUsed(const ArenaBlock* block) {
    return (block->flags & ArenaBlockUsed) != 0;
}

std::byte* DataOf(ArenaBlock* block) {
    return reinterpret_cast<std::byte*>(block) + kArenaBlockUnit;
}

// Valid only for a pointer that DataOf produced, since the header is found by stepping back one
// unit.
ArenaBlock* BlockOf(void* data) {
    return reinterpret_cast<ArenaBlock*>(static_cast<std::byte*>(data) - kArenaBlockUnit);
}

// std::less gives a total order over pointers, which the built-in comparison does not promise.
bool IsBelow(const ArenaBlock* a, const ArenaBlock* b) {
    return std::less<const ArenaBlock*>()(a, b);
}

ArenaBlock* NextFree(ArenaBlock* block) {
    ArenaBlock* next = block->next;
    while (next != nullptr && IsUsed(next)) {
        next = next->next;
    }
    return next;
}

// A free block at `address` after `previous`, followed by `next`.
ArenaBlock* PlaceFreeBlock(void* address, ArenaBlock* previous, ArenaBlock* next, std::uint32_t size) {
    auto* block = static_cast<ArenaBlock*>(address);
    *block = {previous->heap, next, previous, size, 0};
    previous->next = block;
    if (next != nullptr) {
        next->previous = block;
    }
    return block;
}

// Absorbs the block that follows `block`.
void MergeWithNext(ArenaBlock* block) {
    // The absorbed header becomes data too, hence the extra unit. The caller must make sure that
    // the next block is free and deal with lowestFree if it pointed there.
    ArenaBlock* next = block->next;
    block->size += next->size + kArenaBlockUnit;
    block->next = next->next;
    if (block->next != nullptr) {
        block->next->previous = block;
    }
}

void BecomeLowestFreeIfBelow(ArenaBlock* block) {
    ArenaHeap* heap = block->heap;
    if (heap->lowestFree == nullptr || IsBelow(block, heap->lowestFree)) {
        heap->lowestFree = block;
    }
}

// Cuts a used block down to `size` bytes; the tail becomes a free block.
ArenaBlock* SplitTail(ArenaBlock* block, std::uint32_t size) {
    ArenaBlock* tail = PlaceFreeBlock(DataOf(block) + size, block, block->next, block->size - size - kArenaBlockUnit);
    block->size = size;
    return tail;
}

// Succeeds only if the following block is free and its data plus header cover the growth. The data
// stays where it is.
bool GrowInPlace(ArenaBlock* block, std::uint32_t size) {
    ArenaBlock* next = block->next;
    const std::uint32_t growth = size - block->size;
    if (next == nullptr || IsUsed(next) || next->size + kArenaBlockUnit < growth) {
        return false;
    }
    ArenaHeap* heap = block->heap;
    // Noted before the change, because the next block's header is about to be overwritten or
    // absorbed.
    const bool nextWasLowest = heap->lowestFree == next;
    const std::uint32_t remainder = next->size + kArenaBlockUnit - growth;
    if (remainder > kSplitMargin) {
        ArenaBlock* rest = PlaceFreeBlock(DataOf(block) + size, block, next->next, remainder - kArenaBlockUnit);
        block->size = size;
        if (nextWasLowest) {
            heap->lowestFree = rest;
        }
    } else {
        // Too little would remain for a block of its own, so the whole neighbour is taken and the
        // block may end up larger than requested.
        MergeWithNext(block);
        if (nextWasLowest) {
            heap->lowestFree = NextFree(block);
        }
    }
    return true;
}

} // namespace

// Returns 0 when the memory cannot hold the heap record, a header and one unit of data, or when
// the block would exceed a 32-bit size. On success the heap is one free block.
std::int32_t ArenaHeapInit(void* memory, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = RoundUp(start + sizeof(ArenaHeap));
    const std::uintptr_t end = (start + bytes) & ~static_cast<std::uintptr_t>(kArenaBlockUnit - 1);
    // The order of the tests matters: the subtractions are unsigned and would wrap if end lay
    // below first.
    if (end < first || end - first < kSplitMargin || end - first - kArenaBlockUnit > UINT32_MAX) {
        return 0;
    }
    auto* heap = static_cast<ArenaHeap*>(memory);
    auto* block = reinterpret_cast<ArenaBlock*>(first);
    *block = {heap, nullptr, nullptr, static_cast<std::uint32_t>(end - first - kArenaBlockUnit), 0};
    *heap = {block, block};
    return 1;
}

void* ArenaHeapAlloc(ArenaHeap* heap, std::uint32_t bytes) {
    if (!RoundSize(bytes)) {
        return nullptr;
    }
    ArenaBlock* best = nullptr;
    for (ArenaBlock* block = heap->lowestFree; block != nullptr; block = block->next) {
        // Best fit: the smallest sufficient block wins, and the lowest address wins a tie.
        if (!IsUsed(block) && block->size >= bytes && (best == nullptr || block->size < best->size)) {
            best = block;
        }
    }
    if (best == nullptr) {
        return nullptr;
    }
    // Counted in units, a request for 6 from a block of 10 leaves a free tail of 3 after its
    // header; a request for 8 gets the whole block.
    if (bytes + kSplitMargin < best->size) {
        ArenaBlock* rest = SplitTail(best, bytes);
        if (rest->next != nullptr && !IsUsed(rest->next)) {
            MergeWithNext(rest);
        }
    }
    // Done after the split, so that the new tail is found as the next free block.
    if (best == heap->lowestFree) {
        heap->lowestFree = NextFree(best);
    }
    best->flags |= ArenaBlockUsed;
    return DataOf(best);
}

void* ArenaHeapCalloc(ArenaHeap* heap, std::uint32_t count, std::uint32_t size) {
    // Dividing avoids the overflow it tests for: 65536 * 65536 would wrap to 0, but 65536 exceeds
    // UINT32_MAX / 65536 = 65535 and is refused. Size 0 is excluded to avoid dividing by zero.
    if (size != 0 && count > UINT32_MAX / size) {
        return nullptr;
    }
    void* data = ArenaHeapAlloc(heap, count * size);
    if (data != nullptr) {
        std::memset(data, 0, static_cast<std::size_t>(count) * size);
    }
    return data;
}

// Needs a pointer obtained from this heap, not null. When it returns null, the old block is
// untouched and still belongs to the caller.
void* ArenaHeapRealloc(void* data, std::uint32_t bytes) {
    if (!RoundSize(bytes)) {
        return nullptr;
    }
    ArenaBlock* block = BlockOf(data);
    if (bytes > block->size) {
        if (GrowInPlace(block, bytes)) {
            return data;
        }
        void* moved = ArenaHeapAlloc(block->heap, bytes);
        if (moved == nullptr) {
            return nullptr;
        }
        // The old size is the smaller one here, so the copy fits. The old block is freed only
        // after its data has been copied.
        std::memcpy(moved, data, block->size);
        ArenaHeapFree(data);
        return moved;
    }
    if (block->size - bytes > kSplitMargin) {
        BecomeLowestFreeIfBelow(SplitTail(block, bytes));
    }
    return data;
}

void ArenaHeapFree(void* data) {
    ArenaBlock* block = BlockOf(data);
    block->flags &= ~ArenaBlockUsed;
    // Must come before the merges: if the next block was the lowest free one, lowestFree has to
    // leave it before its header is absorbed.
    BecomeLowestFreeIfBelow(block);
    if (block->previous != nullptr && !IsUsed(block->previous)) {
        block = block->previous;
        MergeWithNext(block);
    }
    if (block->next != nullptr && !IsUsed(block->next)) {
        MergeWithNext(block);
    }
}

// Walks from the first block rather than the lowest free one, so used blocks below it count too.
// Sizes cover data only, not headers.
std::int32_t ArenaHeapStats(const ArenaHeap* heap, ArenaHeapStatistics* statistics) {
    ArenaHeapStatistics result{};
    for (const ArenaBlock* block = heap->firstBlock; block != nullptr; block = block->next) {
        const bool used = IsUsed(block);
        std::uint32_t& total = used ? result.usedTotal : result.freeTotal;
        std::uint32_t& largest = used ? result.largestUsed : result.largestFree;
        std::uint32_t& smallest = used ? result.smallestUsed : result.smallestFree;
        total += block->size;
        if (block->size > largest) {
            largest = block->size;
        }
        // Zero stands for no block seen yet, so the first block of each sort sets the minimum.
        if (smallest == 0 || block->size < smallest) {
            smallest = block->size;
        }
    }
    *statistics = result;
    return 1;
}

} // namespace engine
