#pragma once

#include <cstdint>

namespace engine {

struct PipelineHeapFreeEntry;

// Directly before each block's data; the data handed out is the header's address + 32, so every block's data is
// 32-byte aligned. Every block of the heap, sentinels included, is on one doubly linked chain.
struct alignas(32) PipelineHeapBlockHeader {
    PipelineHeapBlockHeader* previous;
    PipelineHeapBlockHeader* next;
    std::uint32_t size;               // data bytes, a multiple of 32
    PipelineHeapFreeEntry* freeEntry; // null while the block is in use, and always for a sentinel
};

static_assert(sizeof(PipelineHeapBlockHeader) == 32);

struct PipelineHeapFreeEntry {
    std::uint32_t size;
    PipelineHeapBlockHeader* block;
};

struct PipelineHeapSuperBlock {
    PipelineHeapBlockHeader* alignedStart; // its start sentinel, on a 128-byte boundary
    std::uint32_t size;
    PipelineHeapSuperBlock* next; // the next older super-block
};

// The scratch memory of pipeline executions: taken in short backward scans of a free table, not expected to be
// freed one block at a time but emptied whole by a reset. It only grows.
struct PipelineHeap {
    std::uint32_t superBlockSize;        // the default size of a new super-block
    PipelineHeapSuperBlock* superBlocks; // the newest first
    PipelineHeapBlockHeader* firstBlock;
    PipelineHeapFreeEntry* freeTable; // searched from the last entry used towards the first
    std::uint32_t entriesAllocated;
    std::uint32_t entriesUsed;
    std::int32_t dirty; // set by every allocation, cleared by a reset
};

// The size is raised to 1024 and then to a multiple of 32. Null, with error 0x80000013, when memory runs out.
PipelineHeap* PipelineHeapCreate(std::uint32_t size);
void PipelineHeapDestroy(PipelineHeap* heap);

// Null with error 0x80000013 when the heap cannot grow to hold the block.
void* PipelineHeapAlloc(PipelineHeap* heap, std::uint32_t size);
// The data, possibly moved; null with error 0x80000013 when no block can be had, the old one still valid.
void* PipelineHeapRealloc(PipelineHeap* heap, void* data, std::uint32_t newSize);
void PipelineHeapFree(PipelineHeap* heap, void* data);
// Makes every super-block one free block again, which invalidates everything handed out; nothing to do while
// nothing was allocated since the last reset. 0 when the free table cannot hold the blocks.
std::int32_t PipelineHeapReset(PipelineHeap* heap);

// The bytes of all super-blocks.
std::uint64_t PipelineHeapTotalSize(const PipelineHeap* heap);

} // namespace engine
