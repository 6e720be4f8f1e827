/*
 * Keeps, for each object type, the ordered list of plugins that append a block of data to its
 * objects. Adding a plugin assigns its offset at the current end of the object and grows the
 * object size; the list then drives construction, destruction and copying of those blocks. Entries
 * come from one shared free list, which must be opened before the first plugin is added and is
 * closed together with all registries. Registries holding entries are chained, so that closing can
 * find them. Stream callbacks are attached later, by plugin id.
 */
#include "engine/core/plugin/PluginRegistry.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::int32_t kEntriesPerBlock = 20;

FreeList* entryList = nullptr;
// Head of the chain through nextInUse. A registry joins with its first entry and leaves when the
// entries are closed.
PluginRegistry* registriesInUse = nullptr;

// Default for an omitted constructor or destructor. It returns the object because
// PluginRegistryInitObject takes null for a failed constructor.
void* KeepObject(void* object, std::int32_t, std::int32_t) {
    return object;
}

void* KeepDestination(void* destination, const void*, std::int32_t, std::int32_t) {
    return destination;
}

// Adds at the tail, which keeps the list in registration order and thus in order of offsets. Only
// an empty registry is put on the in-use chain; linking it again with a later entry would corrupt
// the chain.
void Append(PluginRegistry* registry, PluginRegistryEntry* entry) {
    entry->next = nullptr;
    entry->previous = registry->lastEntry;
    if (registry->lastEntry != nullptr) {
        registry->lastEntry->next = entry;
    } else {
        registry->firstEntry = entry;
        registry->nextInUse = registriesInUse;
        registriesInUse = registry;
    }
    registry->lastEntry = entry;
}

// Sets one callback of a registered plugin; its offset, or -1 for an id not registered.
template <typename Callback>
std::int32_t SetCallback(PluginRegistry* registry, std::uint32_t pluginId, Callback PluginRegistryEntry::*slot,
                         Callback callback) {
    PluginRegistryEntry* entry = PluginRegistryFindEntry(registry, pluginId);
    if (entry == nullptr) {
        return -1;
    }
    entry->*slot = callback;
    return entry->offset;
}

} // namespace

std::int32_t PluginRegistryAddPlugin(PluginRegistry* registry, std::int32_t size, std::uint32_t pluginId,
                                     PluginConstructor constructor, PluginDestructor destructor, PluginCopy copy) {
    // No entry list means the registry entries are not open, so there is nothing to allocate from.
    if (entryList == nullptr) {
        return -1;
    }
    // Objects are allocated at objectSize; growing it while the engine is open would leave
    // existing objects without room for the new block. This test precedes the lookup, so even a
    // known id gets -1 then.
    if (EngineIsOpen()) {
        RaiseCoreError(ErrorRegistryClosed);
        return -1;
    }
    // A repeated id gets its first offset back, and the size and callbacks passed this time are
    // ignored.
    if (const PluginRegistryEntry* existing = PluginRegistryFindEntry(registry, pluginId)) {
        return existing->offset;
    }
    if (size < 0) {
        return -1;
    }
    // Added in 64 bits so that the limit tests see the true sum. With 8-byte alignment, a 10-byte
    // plugin on a 40-byte object gets offset 40 and a 16-byte block, making the object 56 bytes. A
    // plugin of size 0 adds nothing, so the next one shares its offset.
    const std::int64_t newSize = std::int64_t{registry->objectSize} + PluginBlockSize(size);
    if (newSize > INT32_MAX || (registry->maxSizeSet && newSize > registry->maxSize)) {
        return -1;
    }
    // Allocated before the registry is touched, so a failure leaves the object size and the list
    // as they were.
    auto* entry = static_cast<PluginRegistryEntry*>(engineInstance->freeListAlloc(entryList));
    if (entry == nullptr) {
        return -1;
    }
    *entry = {};
    entry->offset = registry->objectSize;
    entry->size = size;
    entry->pluginId = pluginId;
    entry->constructor = constructor != nullptr ? constructor : KeepObject;
    entry->destructor = destructor != nullptr ? destructor : KeepObject;
    entry->copy = copy != nullptr ? copy : KeepDestination;
    entry->registry = registry;
    registry->objectSize = static_cast<std::int32_t>(newSize);
    Append(registry, entry);
    return entry->offset;
}

PluginRegistryEntry* PluginRegistryFindEntry(const PluginRegistry* registry, std::uint32_t pluginId) {
    for (PluginRegistryEntry* entry = registry->firstEntry; entry != nullptr; entry = entry->next) {
        if (entry->pluginId == pluginId) {
            return entry;
        }
    }
    return nullptr;
}

bool PluginRegistryHoldsOffset(const PluginRegistry* registry, std::int32_t offset) {
    for (const PluginRegistryEntry* entry = registry->firstEntry; entry != nullptr; entry = entry->next) {
        if (entry->offset == offset) {
            return true;
        }
    }
    return false;
}

std::int32_t PluginRegistryGetPluginOffset(const PluginRegistry* registry, std::uint32_t pluginId) {
    const PluginRegistryEntry* entry = PluginRegistryFindEntry(registry, pluginId);
    return entry != nullptr ? entry->offset : -1;
}

PluginRegistry* PluginRegistryInitObject(PluginRegistry* registry, void* object) {
    for (PluginRegistryEntry* entry = registry->firstEntry; entry != nullptr; entry = entry->next) {
        // If the third constructor fails, the second and then the first plugin are destroyed. The
        // failing plugin's own destructor is not called, so its constructor must undo its partial
        // work itself.
        if (entry->constructor(object, entry->offset, entry->size) == nullptr) {
            for (PluginRegistryEntry* done = entry->previous; done != nullptr; done = done->previous) {
                done->destructor(object, done->offset, done->size);
            }
            return nullptr;
        }
    }
    return registry;
}

// Runs backwards, so a plugin's destructor can still use the blocks of plugins registered before
// it. The destructors' results are ignored.
PluginRegistry* PluginRegistryDeinitObject(PluginRegistry* registry, void* object) {
    for (PluginRegistryEntry* entry = registry->lastEntry; entry != nullptr; entry = entry->previous) {
        entry->destructor(object, entry->offset, entry->size);
    }
    return registry;
}

// Runs in registration order and ignores the callbacks' results. A plugin registered without a
// copy callback leaves the destination's block untouched.
PluginRegistry* PluginRegistryCopyObject(PluginRegistry* registry, void* destination, const void* source) {
    for (PluginRegistryEntry* entry = registry->firstEntry; entry != nullptr; entry = entry->next) {
        entry->copy(destination, source, entry->offset, entry->size);
    }
    return registry;
}

std::int32_t PluginRegistrySetMaxSize(PluginRegistry* registry, std::int32_t extra) {
    // Any plugin closes the registry to a limit, also one of no size that left the object size as it was.
    if (registry->firstEntry != nullptr) {
        return 0;
    }
    // Widened and then clamped so that a large extra cannot wrap around. A base of 40 with 24
    // extra sets the limit to 64; a later call with 100 extra keeps 64 and still returns 1.
    const std::int64_t wanted = std::int64_t{registry->baseSize} + extra;
    const auto limit = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, INT32_MIN, INT32_MAX));
    if (!registry->maxSizeSet || limit < registry->maxSize) {
        registry->maxSize = limit;
    }
    registry->maxSizeSet = true;
    return 1;
}

// Replaces all three callbacks at once, so a null argument clears the one set earlier. The plugin
// must already be registered.
std::int32_t PluginRegistryAddPluginStream(PluginRegistry* registry, std::uint32_t pluginId, PluginStreamRead read,
                                           PluginStreamWrite write, PluginStreamGetSize getSize) {
    PluginRegistryEntry* entry = PluginRegistryFindEntry(registry, pluginId);
    if (entry == nullptr) {
        return -1;
    }
    entry->streamRead = read;
    entry->streamWrite = write;
    entry->streamGetSize = getSize;
    return entry->offset;
}

std::int32_t PluginRegistrySetStreamAlwaysCallback(PluginRegistry* registry, std::uint32_t pluginId,
                                                   PluginStreamAlways callback) {
    return SetCallback(registry, pluginId, &PluginRegistryEntry::streamAlways, callback);
}

std::int32_t PluginRegistrySetStreamRightsCallback(PluginRegistry* registry, std::uint32_t pluginId,
                                                   PluginStreamRights callback) {
    return SetCallback(registry, pluginId, &PluginRegistryEntry::streamRights, callback);
}

// Null covers three cases that the caller cannot tell apart: an unknown id, a plugin without a
// rights callback and a callback that failed.
PluginRegistry* PluginRegistryInvokeRights(PluginRegistry* registry, std::uint32_t pluginId, void* object,
                                           std::uint32_t extra) {
    const PluginRegistryEntry* entry = PluginRegistryFindEntry(registry, pluginId);
    if (entry == nullptr || entry->streamRights == nullptr ||
        entry->streamRights(object, entry->offset, entry->size, extra) == nullptr) {
        return nullptr;
    }
    return registry;
}

bool PluginRegistryOpenEntries() {
    entryList = FreeListCreate(sizeof(PluginRegistryEntry), kEntriesPerBlock, alignof(PluginRegistryEntry));
    return entryList != nullptr;
}

void PluginRegistryCloseEntries() {
    for (PluginRegistry* registry = registriesInUse; registry != nullptr;) {
        // Both successors are read in advance, because the entry is given back and the registry's
        // link is cleared before the loops move on.
        PluginRegistry* next = registry->nextInUse;
        for (PluginRegistryEntry* entry = registry->firstEntry; entry != nullptr;) {
            PluginRegistryEntry* following = entry->next;
            engineInstance->freeListFree(entryList, entry);
            entry = following;
        }
        registry->objectSize = registry->baseSize;
        registry->firstEntry = nullptr;
        registry->lastEntry = nullptr;
        registry->nextInUse = nullptr;
        registry = next;
    }
    registriesInUse = nullptr;
    // The list goes last, after its entries have been returned to it. The null pointer then makes
    // PluginRegistryAddPlugin refuse until the entries are opened again.
    if (entryList != nullptr) {
        FreeListDestroy(entryList);
        entryList = nullptr;
    }
}

} // namespace engine
