/*
 * Serves resource entries from one heap block and frees room by evicting entries in least recently
 * used order. Two circular lists hold the order: entries used in this frame and entries from
 * earlier frames, each with the most recent at the head. Allocating or using an entry puts it at
 * the head of the current list, and ResourcesFrameStep turns that list into the older one.
 * Evicting, freeing and emptying go through Release, which keeps owner references, lists and heap
 * in step. State lives in a plugin block of the engine instance, so the pool exists only between
 * ModuleStart and ModuleStop.
 */
#include "engine/core/arena/ResourceArena.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/arena/ArenaHeap.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"

#include <utility>

namespace engine {
namespace {

struct ArenaModule {
    std::int32_t arenaSize;
    std::int32_t bytesInUse;
    // Data bytes of entries used in this frame and then evicted in it. Without them
    // ResourcesGetArenaUsage would understate what the frame needed.
    std::int32_t bytesEvictedThisFrame;
    ArenaHeap* heap; // at the start of the arena memory; null when the pool could not be built
    // The two list heads. `older` and `current` point at one each and trade places in
    // ResourcesFrameStep, so other code reaches the lists through those pointers.
    EngineLink listA;
    EngineLink listB;
    EngineLink* older;   // entries not used since the last frame step, the most recent first
    EngineLink* current; // entries used since then, the most recent first
    // Set once the pool is built. It reads false between EngineOpen, which zeroes the plugin
    // blocks, and ModuleStart.
    bool started;
};

std::int32_t moduleOffset = -1;
// Size asked for before the start, 0 meaning kDefaultArenaSize. It lives outside the module block
// because that block does not exist until EngineOpen and is cleared by ModuleStart.
std::int32_t requestedSize = 0;

// Null until the module has started and again after it stops; callers then take their path for an
// engine that is not running.
ArenaModule* StartedModule() {
    auto* module = static_cast<ArenaModule*>(EnginePluginData(moduleOffset));
    return module != nullptr && module->started ? module : nullptr;
}

ResourceEntry* EntryOf(EngineLink* link) {
    // Valid only because `link` is the first member of ResourceEntry, so both share one address.
    return reinterpret_cast<ResourceEntry*>(link);
}

void Release(ArenaModule* module, ResourceEntry* entry) {
    // The notification comes first, while the entry is still linked and its data intact. The heap
    // block goes last, since the steps before it read the entry.
    if (entry->destroyNotify != nullptr) {
        entry->destroyNotify(entry);
    }
    if (entry->ownerReference != nullptr) {
        *entry->ownerReference = nullptr;
    }
    LinkRemove(entry->link);
    module->bytesInUse -= entry->size;
    ArenaHeapFree(entry);
}

void EmptyLists(ArenaModule* module) {
    for (EngineLink* list : {module->current, module->older}) {
        // Release unlinks the entry, so the next one is read from the head again instead of from a
        // freed link.
        while (!LinkListIsEmpty(*list)) {
            Release(module, EntryOf(list->next));
        }
    }
    module->bytesEvictedThisFrame = 0;
}

bool BuildPool(ArenaModule* module, std::int32_t bytes) {
    module->heap = nullptr;
    // Recorded before the memory is obtained, so ResourcesGetArenaSize reports the requested size
    // even when building fails.
    module->arenaSize = bytes;
    void* memory = EngineMalloc(static_cast<std::size_t>(bytes));
    if (memory == nullptr) {
        return false;
    }
    if (ArenaHeapInit(memory, static_cast<std::size_t>(bytes)) == 0) {
        EngineFree(memory);
        RaiseCoreError(ErrorArenaFull, bytes);
        return false;
    }
    module->heap = static_cast<ArenaHeap*>(memory);
    return true;
}

void FreePool(ArenaModule* module) {
    // Entries lie inside the pool memory, so their notifications and unlinking must be done before
    // it is freed.
    EmptyLists(module);
    EngineFree(module->heap);
    module->heap = nullptr;
}

// The least recently used entry, or null when the arena is empty.
ResourceEntry* Victim(ArenaModule* module) {
    if (!LinkListIsEmpty(*module->older)) {
        return EntryOf(module->older->previous);
    }
    if (!LinkListIsEmpty(*module->current)) {
        ResourceEntry* victim = EntryOf(module->current->previous);
        // An entry from this frame goes only when no older one is left. Its size is added here
        // because it leaves the list that ResourcesGetArenaUsage sums.
        module->bytesEvictedThisFrame += victim->size;
        return victim;
    }
    return nullptr;
}

void* ModuleStart(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<ArenaModule*>(static_cast<std::byte*>(instance) + offset);
    *module = {};
    LinkInitList(module->listA);
    LinkInitList(module->listB);
    module->older = &module->listB;
    module->current = &module->listA;
    if (!BuildPool(module, requestedSize != 0 ? requestedSize : kDefaultArenaSize)) {
        return nullptr;
    }
    module->started = true;
    return instance;
}

void* ModuleStop(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<ArenaModule*>(static_cast<std::byte*>(instance) + offset);
    // False when ModuleStart could not build the pool; there is then nothing to free.
    if (module->started) {
        FreePool(module);
        module->started = false;
    }
    return instance;
}

} // namespace

std::int32_t ResourcesSetArenaSize(std::int32_t bytes) {
    if (bytes < 0) {
        return 0;
    }
    ArenaModule* module = StartedModule();
    if (module == nullptr) {
        requestedSize = bytes;
        return 1;
    }
    FreePool(module);
    return BuildPool(module, bytes) ? 1 : 0;
}

std::int32_t ResourcesGetArenaSize() {
    const ArenaModule* module = StartedModule();
    if (module != nullptr) {
        return module->arenaSize;
    }
    return requestedSize != 0 ? requestedSize : kDefaultArenaSize;
}

std::int32_t ResourcesGetArenaUsage() {
    const ArenaModule* module = StartedModule();
    if (module == nullptr) {
        return 0;
    }
    // With 1000 and 500 byte entries in the current list and 200 bytes evicted from it earlier in
    // the frame, the result is 1700. Older entries do not count.
    std::int32_t usage = module->bytesEvictedThisFrame;
    for (const EngineLink* link = module->current->next; link != module->current; link = link->next) {
        usage += reinterpret_cast<const ResourceEntry*>(link)->size;
    }
    return usage;
}

ResourceEntry* ResourcesAllocateEntry(void* owner, ResourceEntry** ownerReference, std::int32_t size,
                                      ResourceDestroyNotify destroyNotify) {
    ArenaModule* module = StartedModule();
    void* block = nullptr;
    if (module != nullptr && module->heap != nullptr && size >= 0) {
        // The record precedes the data in the same block. The unsigned sum cannot wrap, as a
        // nonnegative `size` is below 2^31.
        const auto bytes = static_cast<std::uint32_t>(sizeof(ResourceEntry)) + static_cast<std::uint32_t>(size);
        // One entry is evicted per failed attempt, so the loop ends with a block or with both
        // lists empty. Eviction follows age, not position, so several entries may go before
        // neighbouring free space is large enough.
        while ((block = ArenaHeapAlloc(module->heap, bytes)) == nullptr) {
            ResourceEntry* victim = Victim(module);
            if (victim == nullptr) {
                break;
            }
            Release(module, victim);
        }
    }
    if (block == nullptr) {
        if (ownerReference != nullptr) {
            *ownerReference = nullptr;
        }
        RaiseCoreError(ErrorArenaFull, size);
        return nullptr;
    }
    auto* entry = static_cast<ResourceEntry*>(block);
    *entry = {{nullptr, nullptr}, size, owner, ownerReference, destroyNotify};
    LinkInsertAfter(*module->current, entry->link);
    module->bytesInUse += size;
    // Written after the evictions, because a victim may have held this same reference and Release
    // would have cleared it.
    if (ownerReference != nullptr) {
        *ownerReference = entry;
    }
    return entry;
}

ResourceEntry* ResourcesUseEntry(ResourceEntry* entry) {
    ArenaModule* module = StartedModule();
    if (module != nullptr) {
        // The entry may be in either list, and removal needs only its link. It must still be live:
        // an evicted entry's memory is back in the heap.
        LinkRemove(entry->link);
        LinkInsertAfter(*module->current, entry->link);
    }
    return entry;
}

std::int32_t ResourcesFreeEntry(ResourceEntry* entry) {
    if (ArenaModule* module = StartedModule()) {
        Release(module, entry);
    }
    return 1;
}

std::int32_t ResourcesEmptyArena() {
    if (ArenaModule* module = StartedModule()) {
        EmptyLists(module);
    }
    return 1;
}

void ResourcesFrameStep() {
    ArenaModule* module = StartedModule();
    if (module == nullptr) {
        return;
    }
    EngineLink& older = *module->older;
    EngineLink& current = *module->current;
    // Joins the older list to the tail of the current one before the heads swap. With current A, B
    // and older C, D, the joined list is A, B, C, D, so D remains the next victim. An empty
    // current list works too, since its head links to itself.
    if (!LinkListIsEmpty(older)) {
        EngineLink* first = older.next;
        EngineLink* last = older.previous;
        first->previous = current.previous;
        current.previous->next = first;
        last->next = &current;
        current.previous = last;
        // The joined entries no longer belong to this head, which becomes the empty current list
        // after the swap.
        LinkInitList(older);
    }
    std::swap(module->older, module->current);
    module->bytesEvictedThisFrame = 0;
}

bool ResourceArenaModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(ArenaModule), CoreModuleResourceArena, ModuleStart, ModuleStop);
    return moduleOffset >= 0;
}

} // namespace engine
