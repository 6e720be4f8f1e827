#pragma once

#include "engine/core/base/EngineLink.h"

#include <cstdint>

namespace engine {

struct ResourceEntry;
using ResourceDestroyNotify = void (*)(ResourceEntry* entry);

// Data the renderer can always rebuild, kept in a fixed pool. When the pool is full the least recently
// used entries are evicted: their owner's reference is cleared and their notification runs. The entry's
// data follows the record.
struct ResourceEntry {
    EngineLink link; // in the list of the current frame or of older frames
    std::int32_t size;
    void* owner;
    ResourceEntry** ownerReference;
    ResourceDestroyNotify destroyNotify;
};

inline void* ResourceEntryData(ResourceEntry* entry) {
    return entry + 1;
}

constexpr std::int32_t kDefaultArenaSize = 8388608;

// Before engine start the size is kept for the start; after it every entry is freed, with notifications,
// and the pool is built again at the new size. 0 when the pool cannot be built: allocations then fail
// until a size is set that can.
std::int32_t ResourcesSetArenaSize(std::int32_t bytes);
std::int32_t ResourcesGetArenaSize();
// Bytes evicted this frame plus the entries used in it.
std::int32_t ResourcesGetArenaUsage();

// Evicts entries, oldest first, until the new one fits; null with ErrorArenaFull and the reference cleared when
// it does not fit even in the empty pool. The reference receives the entry.
ResourceEntry* ResourcesAllocateEntry(void* owner, ResourceEntry** ownerReference, std::int32_t size,
                                      ResourceDestroyNotify destroyNotify);
// Marks the entry as used in this frame.
ResourceEntry* ResourcesUseEntry(ResourceEntry* entry);
std::int32_t ResourcesFreeEntry(ResourceEntry* entry);
std::int32_t ResourcesEmptyArena();
// The frame boundary: what was used in the frame that ends becomes the most recent of the older entries.
void ResourcesFrameStep();

bool ResourceArenaModuleAttach();

} // namespace engine
