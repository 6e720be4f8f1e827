/*
 * Carves blocks out of large super-blocks and tracks the free ones in a table of size and block
 * pairs. An allocation rounds its size, scans the table from its end, adds a super-block if
 * nothing fits, and splits off what it does not need; a release joins the block to free neighbours
 * on the chain. Table entries and free blocks point at each other, so code that moves either must
 * repair both sides. A reset skips all of this and lays each super-block out afresh.
 */
#include "engine/core/pipeline/PipelineHeap.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"

#include <cstddef>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint32_t kHeaderSize = sizeof(PipelineHeapBlockHeader);
constexpr std::uint32_t kBlockAlignment = 32;
constexpr std::uint32_t kSuperBlockAlignment = 128;
// Two sentinels and the header of the one free block.
constexpr std::uint32_t kSuperBlockOverhead = 3 * kHeaderSize;
constexpr std::uint32_t kMinimumSuperBlockSize = 1024;
// A block that would leave less than this over is handed out whole rather than split.
constexpr std::uint32_t kSplitThreshold = 256;
constexpr std::uint32_t kFreeTableGrowth = 32;
// The largest block: its size with a super-block's overhead still fits the 32-bit sizes.
constexpr std::uint32_t kMaxBlockSize = 0xFFFFFF00u;

// Rounds up to the next multiple of 32, so 100 becomes 128 and 0 stays 0. The limit is checked
// first because this addition and the 96 bytes that Grow adds are both 32-bit: at 0xFFFFFF00 the
// sum with the overhead is 0xFFFFFF60, which still fits.
bool RoundToBlockSize(std::uint32_t size, std::uint32_t& blockSize) {
    if (size > kMaxBlockSize) {
        RaiseCoreError(ErrorOutOfMemory, size);
        return false;
    }
    blockSize = (size + kBlockAlignment - 1) & ~(kBlockAlignment - 1);
    return true;
}

std::byte* DataOf(PipelineHeapBlockHeader* header) {
    return reinterpret_cast<std::byte*>(header) + kHeaderSize;
}

PipelineHeapBlockHeader* HeaderOf(void* data) {
    return reinterpret_cast<PipelineHeapBlockHeader*>(static_cast<std::byte*>(data) - kHeaderSize);
}

PipelineHeapBlockHeader* HeaderAt(std::byte* address) {
    return reinterpret_cast<PipelineHeapBlockHeader*>(address);
}

// A sentinel has no entry and so counts as in use, which keeps merging from crossing the end of a
// super-block. A free block that could not be listed counts as in use too.
bool IsFree(const PipelineHeapBlockHeader* header) {
    return header != nullptr && header->freeEntry != nullptr;
}

void LinkAfter(PipelineHeapBlockHeader* header, PipelineHeapBlockHeader* newNext) {
    newNext->previous = header;
    newNext->next = header->next;
    if (header->next != nullptr) {
        header->next->previous = newNext;
    }
    header->next = newNext;
}

void Unlink(PipelineHeapBlockHeader* header) {
    if (header->previous != nullptr) {
        header->previous->next = header->next;
    }
    if (header->next != nullptr) {
        header->next->previous = header->previous;
    }
}

// The table holds one more entry; false, with error 0x80000013 and the table as it was, when it cannot.
bool ReserveEntry(PipelineHeap* heap) {
    if (heap->entriesUsed < heap->entriesAllocated) {
        return true;
    }
    const std::uint32_t grown = heap->entriesAllocated + kFreeTableGrowth;
    auto* table = static_cast<PipelineHeapFreeEntry*>(
        EngineRealloc(heap->freeTable, static_cast<std::size_t>(grown) * sizeof(PipelineHeapFreeEntry)));
    if (table == nullptr) {
        return false;
    }
    // The table moved, so each listed block still points into the old one and its back pointer is
    // set anew. An entry pointer held across a call that may grow the table is stale for the same
    // reason.
    if (table != heap->freeTable) {
        for (std::uint32_t i = 0; i < heap->entriesUsed; ++i) {
            table[i].block->freeEntry = &table[i];
        }
    }
    heap->freeTable = table;
    heap->entriesAllocated = grown;
    return true;
}

// Lists a free block at the end of the table, where a search looks first; an unlisted block when the table
// cannot grow.
bool AddEntry(PipelineHeap* heap, PipelineHeapBlockHeader* header) {
    header->freeEntry = nullptr;
    if (!ReserveEntry(heap)) {
        return false;
    }
    PipelineHeapFreeEntry& entry = heap->freeTable[heap->entriesUsed++];
    entry = {header->size, header};
    header->freeEntry = &entry;
    return true;
}

// The table's last entry takes the place of the removed one.
void RemoveEntry(PipelineHeap* heap, PipelineHeapBlockHeader* header) {
    // With three entries, removing the first copies the third over it, points that block at slot 0
    // and leaves two in use. Another block's entry may thus move, so callers must read an entry
    // through its block after this call rather than before.
    PipelineHeapFreeEntry* entry = header->freeEntry;
    PipelineHeapFreeEntry& last = heap->freeTable[--heap->entriesUsed];
    if (entry != &last) {
        *entry = last;
        entry->block->freeEntry = entry;
    }
    header->freeEntry = nullptr;
}

// The size is kept in the header and in the table, where FindFree reads it; both change together,
// or a search would judge the block by an outdated size.
void SetFreeSize(PipelineHeapBlockHeader* header, std::uint32_t size) {
    header->size = size;
    if (header->freeEntry != nullptr) {
        header->freeEntry->size = size;
    }
}

// Lays a super-block out as start sentinel, one free block and end sentinel, chained after `after` (null for the
// first of the chain); the free block is listed. Returns the end sentinel.
PipelineHeapBlockHeader* Rebuild(PipelineHeap* heap, PipelineHeapSuperBlock* superBlock, PipelineHeapBlockHeader* after,
                                 bool& listed) {
    // For a super-block of 4096 bytes the free block gets 4096 - 96 = 4000. The three headers are
    // overwritten without a look at their old contents, so a reset can call this over blocks that
    // are still handed out.
    auto* start = superBlock->alignedStart;
    auto* free = HeaderAt(reinterpret_cast<std::byte*>(start) + kHeaderSize);
    auto* end = HeaderAt(reinterpret_cast<std::byte*>(start) + superBlock->size - kHeaderSize);
    *start = {after, free, 0, nullptr};
    *free = {start, end, superBlock->size - kSuperBlockOverhead, nullptr};
    *end = {free, nullptr, 0, nullptr};
    if (after != nullptr) {
        after->next = start;
    }
    listed = AddEntry(heap, free);
    return end;
}

PipelineHeapBlockHeader* EndSentinel(const PipelineHeapSuperBlock* superBlock) {
    return HeaderAt(reinterpret_cast<std::byte*>(superBlock->alignedStart) + superBlock->size - kHeaderSize);
}

// Adds a super-block of `size` bytes behind the newest one. Its free block, or null when memory runs out.
PipelineHeapBlockHeader* AddSuperBlock(PipelineHeap* heap, std::uint32_t size) {
    // Up to 127 bytes may be lost in moving the start to a 128-byte boundary, hence the slack on
    // top of the descriptor and the size. The descriptor sits at the front, so freeing it frees
    // the whole super-block.
    void* memory = EngineMalloc(sizeof(PipelineHeapSuperBlock) + size + kSuperBlockAlignment - 1);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* superBlock = static_cast<PipelineHeapSuperBlock*>(memory);
    const auto afterDescriptor = reinterpret_cast<std::uintptr_t>(superBlock + 1);
    superBlock->alignedStart = reinterpret_cast<PipelineHeapBlockHeader*>((afterDescriptor + kSuperBlockAlignment - 1) &
                                                                          ~std::uintptr_t{kSuperBlockAlignment - 1});
    superBlock->size = size;
    // Read before the new super-block goes to the head of the list: the chain ends at the end
    // sentinel of the newest one so far, and the new blocks are tied on there.
    PipelineHeapBlockHeader* chainEnd = heap->superBlocks != nullptr ? EndSentinel(heap->superBlocks) : nullptr;
    superBlock->next = heap->superBlocks;
    heap->superBlocks = superBlock;
    bool listed = false;
    Rebuild(heap, superBlock, chainEnd, listed);
    if (heap->firstBlock == nullptr) {
        heap->firstBlock = superBlock->alignedStart;
    }
    PipelineHeapBlockHeader* free = superBlock->alignedStart->next;
    if (!listed) {
        RaiseCoreError(ErrorOutOfMemory, size);
        return nullptr;
    }
    return free;
}

// Takes the first block that fits, not the best one. With sizes 4000, 128 and 512 in the table, a
// request for 256 gets the 512 block and one for 1024 gets the 4000 block.
PipelineHeapBlockHeader* FindFree(PipelineHeap* heap, std::uint32_t blockSize) {
    for (std::uint32_t i = heap->entriesUsed; i > 0; --i) {
        if (heap->freeTable[i - 1].size >= blockSize) {
            return heap->freeTable[i - 1].block;
        }
    }
    return nullptr;
}

PipelineHeapBlockHeader* Grow(PipelineHeap* heap, std::uint32_t blockSize) {
    const std::uint32_t wanted = blockSize + kSuperBlockOverhead;
    return AddSuperBlock(heap, wanted > heap->superBlockSize ? wanted : heap->superBlockSize);
}

// Hands out the front of a free block, splitting off what is left unless that is too small to keep.
void* Take(PipelineHeap* heap, PipelineHeapBlockHeader* header, std::uint32_t blockSize) {
    heap->dirty = 1;
    // FindFree and Grow return only blocks of at least `blockSize`, so the subtraction cannot
    // wrap. The remainder includes the header a split would need: from 4000 bytes a request for
    // 128 leaves 3872, which becomes a header and 3840 free bytes.
    if (header->size - blockSize < kSplitThreshold) {
        RemoveEntry(heap, header);
        return DataOf(header);
    }
    auto* rest = HeaderAt(DataOf(header) + blockSize);
    // The remainder inherits the table entry, so a split needs no table growth and cannot fail.
    rest->freeEntry = header->freeEntry;
    rest->freeEntry->block = rest;
    LinkAfter(header, rest);
    SetFreeSize(rest, header->size - blockSize - kHeaderSize);
    header->size = blockSize;
    header->freeEntry = nullptr;
    return DataOf(header);
}

void* AllocBlock(PipelineHeap* heap, std::uint32_t blockSize) {
    PipelineHeapBlockHeader* header = FindFree(heap, blockSize);
    if (header == nullptr) {
        header = Grow(heap, blockSize);
        if (header == nullptr) {
            return nullptr;
        }
    }
    return Take(heap, header, blockSize);
}

// Merges the block with the free blocks beside it, or lists it on its own.
void Release(PipelineHeap* heap, PipelineHeapBlockHeader* header) {
    PipelineHeapBlockHeader* previous = header->previous;
    PipelineHeapBlockHeader* next = header->next;
    const bool previousFree = IsFree(previous);
    const bool nextFree = IsFree(next);
    if (previousFree && nextFree) {
        // The entry of `next` goes first, since removing it may move the entry of `previous`; the
        // size is then written through the current one. Blocks of 128, 64 and 256 bytes join into
        // 448 plus two headers, 512 in all.
        RemoveEntry(heap, next);
        Unlink(header);
        Unlink(next);
        SetFreeSize(previous, previous->size + header->size + next->size + 2 * kHeaderSize);
    } else if (previousFree) {
        Unlink(header);
        SetFreeSize(previous, previous->size + header->size + kHeaderSize);
    } else if (nextFree) {
        header->freeEntry = next->freeEntry;
        header->freeEntry->block = header;
        next->freeEntry = nullptr;
        Unlink(next);
        SetFreeSize(header, header->size + next->size + kHeaderSize);
    } else {
        AddEntry(heap, header);
    }
}

} // namespace

PipelineHeap* PipelineHeapCreate(std::uint32_t size) {
    std::uint32_t superBlockSize = 0;
    if (!RoundToBlockSize(size < kMinimumSuperBlockSize ? kMinimumSuperBlockSize : size, superBlockSize)) {
        return nullptr;
    }
    auto* heap = static_cast<PipelineHeap*>(EngineMalloc(sizeof(PipelineHeap)));
    if (heap == nullptr) {
        return nullptr;
    }
    *heap = {};
    heap->superBlockSize = superBlockSize;
    if (AddSuperBlock(heap, superBlockSize) == nullptr) {
        PipelineHeapDestroy(heap);
        return nullptr;
    }
    return heap;
}

void PipelineHeapDestroy(PipelineHeap* heap) {
    if (heap == nullptr) {
        return;
    }
    EngineFree(heap->freeTable);
    for (PipelineHeapSuperBlock* superBlock = heap->superBlocks; superBlock != nullptr;) {
        PipelineHeapSuperBlock* older = superBlock->next;
        EngineFree(superBlock);
        superBlock = older;
    }
    EngineFree(heap);
}

void* PipelineHeapAlloc(PipelineHeap* heap, std::uint32_t size) {
    std::uint32_t blockSize = 0;
    if (!RoundToBlockSize(size, blockSize)) {
        return nullptr;
    }
    return AllocBlock(heap, blockSize);
}

void* PipelineHeapRealloc(PipelineHeap* heap, void* data, std::uint32_t newSize) {
    if (data == nullptr) {
        return PipelineHeapAlloc(heap, newSize);
    }
    std::uint32_t blockSize = 0;
    if (!RoundToBlockSize(newSize, blockSize)) {
        return nullptr;
    }
    PipelineHeapBlockHeader* header = HeaderOf(data);
    if (blockSize <= header->size) {
        const std::uint32_t givenUp = header->size - blockSize;
        if (givenUp >= kSplitThreshold) {
            auto* tail = HeaderAt(DataOf(header) + blockSize);
            LinkAfter(header, tail);
            tail->size = givenUp - kHeaderSize;
            header->size = blockSize;
            AddEntry(heap, tail);
        }
        return data;
    }
    const std::uint32_t growth = blockSize - header->size;
    PipelineHeapBlockHeader* next = header->next;
    // The free neighbour's header becomes data too, so it counts. Growing 128 to 224 bytes beside
    // 512 free ones takes 96: the combined 672 leave 448, enough to split, and 512 - 96 = 416 stay
    // free behind a new header.
    if (IsFree(next) && next->size + kHeaderSize >= growth) {
        const std::uint32_t combined = header->size + next->size + kHeaderSize;
        if (combined - blockSize < kSplitThreshold) {
            RemoveEntry(heap, next);
            Unlink(next);
            header->size = combined;
        } else {
            const std::uint32_t restSize = next->size - growth;
            PipelineHeapFreeEntry* entry = next->freeEntry;
            // Unlinked before `rest` is linked, because LinkAfter takes the successor from
            // `header`, which must already be the block behind `next`.
            Unlink(next);
            auto* rest = HeaderAt(DataOf(header) + blockSize);
            LinkAfter(header, rest);
            rest->freeEntry = entry;
            entry->block = rest;
            SetFreeSize(rest, restSize);
            header->size = blockSize;
        }
        return data;
    }
    // The old block is released only after the copy, and not at all when no new block can be had,
    // which keeps the data valid on failure. Its whole size is copied, which is less than the new
    // block holds.
    void* moved = AllocBlock(heap, blockSize);
    if (moved == nullptr) {
        return nullptr;
    }
    std::memcpy(moved, data, header->size);
    Release(heap, header);
    return moved;
}

void PipelineHeapFree(PipelineHeap* heap, void* data) {
    if (heap == nullptr || data == nullptr) {
        return;
    }
    PipelineHeapBlockHeader* header = HeaderOf(data);
    // A block freed twice is already listed (or merged into a listed neighbour) and must not be listed again.
    if (header->freeEntry == nullptr) {
        Release(heap, header);
    }
}

std::int32_t PipelineHeapReset(PipelineHeap* heap) {
    if (heap == nullptr) {
        return 0;
    }
    if (heap->dirty == 0) {
        return 1;
    }
    heap->entriesUsed = 0;
    bool allListed = true;
    PipelineHeapBlockHeader* chainEnd = nullptr;
    PipelineHeapSuperBlock* newest = heap->superBlocks;
    // The older super-blocks first, the newest last, so that its free block is the first one searched.
    for (PipelineHeapSuperBlock* superBlock = newest->next; superBlock != nullptr; superBlock = superBlock->next) {
        bool listed = false;
        chainEnd = Rebuild(heap, superBlock, chainEnd, listed);
        allListed = allListed && listed;
    }
    bool listed = false;
    // AddSuperBlock ties new blocks to the end sentinel of the newest super-block, so that one
    // must also end the chain.
    Rebuild(heap, newest, chainEnd, listed);
    allListed = allListed && listed;
    heap->firstBlock = newest->next != nullptr ? newest->next->alignedStart : newest->alignedStart;
    heap->dirty = 0;
    return allListed ? 1 : 0;
}

std::uint64_t PipelineHeapTotalSize(const PipelineHeap* heap) {
    std::uint64_t total = 0;
    for (const PipelineHeapSuperBlock* superBlock = heap->superBlocks; superBlock != nullptr;
         superBlock = superBlock->next) {
        total += superBlock->size;
    }
    return total;
}

} // namespace engine
