/*
 * Gives core tests an object type that plugins can extend, kept in a free list and read from and
 * written to streams. Plugins are registered first, which settles the object size; engine start
 * then builds the free list from that size, and only after that can atomics be made. The registry
 * and the module's offset are shared by the functions here. Engine stop destroys the free list, so
 * atomics have to be destroyed before it.
 */
#include "tests/engine/core/support/WorldPluginDouble.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/plugin/PluginRegistryStream.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/StreamArrays.h"

namespace enginetest {
namespace {

using namespace engine;

constexpr std::int32_t kAtomicsPerBlock = 16;
constexpr std::uint32_t kAtomicStructSize = 8;

struct WorldModule {
    FreeList* atomics;
};

// Starts at the size of the bare Atomic; registered plugin blocks lie behind those fields and
// count towards objectSize.
PluginRegistry atomicRegistry = MakePluginRegistry(sizeof(Atomic));
std::int32_t worldOffset = -1;

WorldModule* Module() {
    return static_cast<WorldModule*>(EnginePluginData(worldOffset));
}

// Reads objectSize once, so a plugin registered after this point would get a block that the free
// list's entries have no room for. Returns null when the free list cannot be made.
void* WorldStart(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<WorldModule*>(static_cast<std::byte*>(instance) + offset);
    module->atomics = FreeListCreate(atomicRegistry.objectSize, kAtomicsPerBlock, alignof(std::max_align_t));
    return module->atomics != nullptr ? instance : nullptr;
}

void* WorldStop(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<WorldModule*>(static_cast<std::byte*>(instance) + offset);
    FreeListDestroy(module->atomics);
    // Cleared so that AtomicCreate sees there is no list to take from.
    module->atomics = nullptr;
    return instance;
}

} // namespace

bool WorldPluginAttach() {
    worldOffset = EngineRegisterPlugin(sizeof(WorldModule), kWorldPluginId, WorldStart, WorldStop);
    return worldOffset >= 0;
}

std::int32_t AtomicRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                  PluginDestructor destructor, PluginCopy copy) {
    return PluginRegistryAddPlugin(&atomicRegistry, size, pluginId, constructor, destructor, copy);
}

std::int32_t AtomicRegisterPluginStream(std::uint32_t pluginId, PluginStreamRead read, PluginStreamWrite write,
                                        PluginStreamGetSize getSize) {
    return PluginRegistryAddPluginStream(&atomicRegistry, pluginId, read, write, getSize);
}

std::int32_t AtomicSetStreamAlwaysCallback(std::uint32_t pluginId, PluginStreamAlways callback) {
    return PluginRegistrySetStreamAlwaysCallback(&atomicRegistry, pluginId, callback);
}

std::int32_t AtomicGetPluginOffset(std::uint32_t pluginId) {
    return PluginRegistryGetPluginOffset(&atomicRegistry, pluginId);
}

std::int32_t AtomicObjectSize() {
    return atomicRegistry.objectSize;
}

Atomic* AtomicCreate() {
    WorldModule* module = Module();
    if (module == nullptr || module->atomics == nullptr) {
        return nullptr;
    }
    auto* atomic = static_cast<Atomic*>(engineInstance->freeListAlloc(module->atomics));
    if (atomic == nullptr) {
        return nullptr;
    }
    *atomic = {-1, 0};
    // The plugin constructors run after the atomic's own fields are set, so they can rely on them.
    // On failure the memory goes straight back to the list: AtomicDestroy would run destructors on
    // an object that was not fully constructed.
    if (PluginRegistryInitObject(&atomicRegistry, atomic) == nullptr) {
        engineInstance->freeListFree(module->atomics, atomic);
        return nullptr;
    }
    return atomic;
}

// Plugin destructors need the object's memory, so they run before it is freed. The free list must
// still exist.
void AtomicDestroy(Atomic* atomic) {
    PluginRegistryDeinitObject(&atomicRegistry, atomic);
    engineInstance->freeListFree(Module()->atomics, atomic);
}

Atomic* AtomicStreamRead(Stream* stream) {
    std::uint32_t length = 0;
    std::int32_t fields[2];
    // The struct chunk must hold exactly 8 bytes, the two 32-bit fields. These checks come before
    // the atomic is created, so there is nothing to release when one fails.
    if (StreamFindChunk(stream, kAtomicChunkType, nullptr, nullptr) == 0 ||
        StreamFindChunk(stream, ChunkTypeStruct, &length, nullptr) == 0 || length != kAtomicStructSize ||
        StreamReadInt32s(stream, fields, sizeof fields) == nullptr) {
        return nullptr;
    }
    Atomic* atomic = AtomicCreate();
    if (atomic == nullptr) {
        return nullptr;
    }
    atomic->frameIndex = fields[0];
    atomic->flags = fields[1];
    if (PluginRegistryReadDataChunks(&atomicRegistry, stream, atomic) == nullptr) {
        AtomicDestroy(atomic);
        return nullptr;
    }
    return atomic;
}

const Atomic* AtomicStreamWrite(const Atomic* atomic, Stream* stream) {
    const std::int32_t fields[2] = {atomic->frameIndex, atomic->flags};
    const auto extension = static_cast<std::uint32_t>(PluginRegistryGetDataChunksSize(&atomicRegistry, atomic));
    // The length goes into the header ahead of the contents, so it is worked out first. It leaves
    // out the atomic chunk's own header but counts those of the struct and the extension: with
    // 12-byte headers and no plugin data, 12 + 8 + 12 = 32.
    const std::uint32_t length = kChunkHeaderSize + kAtomicStructSize + kChunkHeaderSize + extension;
    if (StreamWriteChunkHeader(stream, kAtomicChunkType, length, kLibraryVersion, kLibraryBuild) == nullptr ||
        StreamWriteChunkHeader(stream, ChunkTypeStruct, kAtomicStructSize, kLibraryVersion, kLibraryBuild) == nullptr ||
        StreamWriteInt32s(stream, fields, sizeof fields) == nullptr ||
        PluginRegistryWriteDataChunks(&atomicRegistry, stream, atomic) == nullptr) {
        return nullptr;
    }
    return atomic;
}

} // namespace enginetest
