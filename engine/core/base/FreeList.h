#pragma once

#include "engine/core/base/EngineLink.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// A pool of equal-sized entries carved from blocks that are allocated on demand and kept while the list
// exists. Each block begins with a pointer to the next older block; its first entry follows that pointer,
// taken up to the alignment.
struct FreeList {
    EngineLink link;            // in the list of all free lists
    void** freeEntries;         // every free entry, the most recently freed last
    std::int32_t freeCount;     // entries on that stack
    void* blocks;               // the newest block
    std::int32_t blockSize;     // entries per block x entry size + the chain pointer + room to align
    std::int32_t entrySize;     // the requested size taken up to the alignment
    std::int32_t alignmentMask; // alignment - 1
    std::int32_t entriesPerBlock;
    std::int32_t totalEntries; // entries in all blocks: the capacity of the free-entry stack
};

// `alignment` is a power of two; 0 or 1 means none. No block is allocated yet.
FreeList* FreeListCreate(std::int32_t entrySize, std::int32_t entriesPerBlock, std::int32_t alignment);
// Frees the list and every block; entries still in use become invalid.
std::int32_t FreeListDestroy(FreeList* list);

// The entry holds whatever its block held. Consecutive entries of a fresh block come in ascending
// address order, and a freed entry is the next one handed out.
void* FreeListAlloc(FreeList* list);
FreeList* FreeListFree(FreeList* list, void* entry);

FreeList* FreeListForAllUsed(FreeList* list, void (*callback)(void* entry, void* data), void* data);

// Returns every block whose entries are all free; the result is the bytes released.
std::int32_t FreeListPurge(FreeList* list);
std::int32_t FreeListPurgeAll();

// With EngineInit's flags bit 0 every entry is a heap block of its own.
void* FreeListAllocFromHeap(FreeList* list);
FreeList* FreeListFreeToHeap(FreeList* list, void* entry);

// Forgets every list (EngineInit).
void FreeListForgetAll();

} // namespace engine
