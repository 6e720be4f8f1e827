#pragma once

#include <cstdint>

namespace engine {

struct Stream;
struct FreeList;

using PluginConstructor = void* (*)(void* object, std::int32_t offset, std::int32_t size);
using PluginDestructor = void* (*)(void* object, std::int32_t offset, std::int32_t size);
using PluginCopy = void* (*)(void* destination, const void* source, std::int32_t offset, std::int32_t size);
using PluginStreamRead = Stream* (*)(Stream* stream, std::uint32_t length, void* object, std::int32_t offset,
                                     std::int32_t size);
using PluginStreamWrite = Stream* (*)(Stream* stream, std::uint32_t length, const void* object, std::int32_t offset,
                                      std::int32_t size);
// Bytes of the plugin's data for this object; 0 or less writes nothing.
using PluginStreamGetSize = std::int32_t (*)(const void* object, std::int32_t offset, std::int32_t size);
using PluginStreamAlways = void* (*)(void* object, std::int32_t offset, std::int32_t size);
using PluginStreamRights = void* (*)(void* object, std::int32_t offset, std::int32_t size, std::uint32_t extra);

struct PluginRegistry;

struct PluginRegistryEntry {
    std::int32_t offset;
    std::int32_t size;
    std::uint32_t pluginId;
    PluginStreamRead streamRead;
    PluginStreamWrite streamWrite;
    PluginStreamGetSize streamGetSize;
    PluginStreamAlways streamAlways;
    PluginStreamRights streamRights;
    PluginConstructor constructor;
    PluginDestructor destructor;
    PluginCopy copy;
    PluginRegistryEntry* next;
    PluginRegistryEntry* previous;
    PluginRegistry* registry;
};

// One per engine object type: the type's objects are allocated at `objectSize`, with the plugins' blocks
// behind the type's own record.
struct PluginRegistry {
    std::int32_t objectSize;
    std::int32_t baseSize;
    std::int32_t maxSize; // while maxSizeSet
    bool maxSizeSet;
    PluginRegistryEntry* firstEntry;
    PluginRegistryEntry* lastEntry;
    PluginRegistry* nextInUse; // registries holding entries, so that EngineTerm can empty them all
};

constexpr PluginRegistry MakePluginRegistry(std::int32_t baseSize) {
    return {baseSize, baseSize, 0, false, nullptr, nullptr, nullptr};
}

// Plugin blocks are aligned for the pointers and 64-bit values they may hold.
constexpr std::int32_t kPluginBlockAlignment = alignof(std::uint64_t);

// The bytes a plugin block of `size` occupies: the next multiple of the alignment (the largest one for sizes
// beyond it).
constexpr std::int32_t PluginBlockSize(std::int32_t size) {
    constexpr std::int32_t kSlack = kPluginBlockAlignment - 1;
    return size > INT32_MAX - kSlack ? INT32_MAX & ~kSlack : (size + kSlack) & ~kSlack;
}

// Offset of the new block, or -1: before EngineInit, while an engine is open (ErrorRegistryClosed) or beyond
// a maximum size. An id registered already keeps its block and callbacks.
std::int32_t PluginRegistryAddPlugin(PluginRegistry* registry, std::int32_t size, std::uint32_t pluginId,
                                     PluginConstructor constructor, PluginDestructor destructor, PluginCopy copy);
std::int32_t PluginRegistryGetPluginOffset(const PluginRegistry* registry, std::uint32_t pluginId);
PluginRegistryEntry* PluginRegistryFindEntry(const PluginRegistry* registry, std::uint32_t pluginId);
// Whether a registered plugin's block starts at `offset`: an offset kept from an earlier engine may not.
bool PluginRegistryHoldsOffset(const PluginRegistry* registry, std::int32_t offset);

// Constructors in registration order; when one fails, the earlier ones are undone and the result is null.
PluginRegistry* PluginRegistryInitObject(PluginRegistry* registry, void* object);
PluginRegistry* PluginRegistryDeinitObject(PluginRegistry* registry, void* object);
PluginRegistry* PluginRegistryCopyObject(PluginRegistry* registry, void* destination, const void* source);

// Limits the object size to the base size + `extra`, for objects that live in memory of a fixed size. Only
// before the first plugin is registered (0 afterwards); a limit once set is only ever tightened.
std::int32_t PluginRegistrySetMaxSize(PluginRegistry* registry, std::int32_t extra);

std::int32_t PluginRegistryAddPluginStream(PluginRegistry* registry, std::uint32_t pluginId, PluginStreamRead read,
                                           PluginStreamWrite write, PluginStreamGetSize getSize);
std::int32_t PluginRegistrySetStreamAlwaysCallback(PluginRegistry* registry, std::uint32_t pluginId,
                                                   PluginStreamAlways callback);
std::int32_t PluginRegistrySetStreamRightsCallback(PluginRegistry* registry, std::uint32_t pluginId,
                                                   PluginStreamRights callback);
PluginRegistry* PluginRegistryInvokeRights(PluginRegistry* registry, std::uint32_t pluginId, void* object,
                                           std::uint32_t extra);

// The free list of registry entries lives from EngineInit to EngineTerm.
bool PluginRegistryOpenEntries();
// Puts every registry back at its base size without entries (a maximum size stays) and frees the entries.
void PluginRegistryCloseEntries();

} // namespace engine
