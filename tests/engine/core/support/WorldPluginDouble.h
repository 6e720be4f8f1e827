#pragma once

#include "engine/core/plugin/PluginRegistry.h"

#include <cstddef>
#include <cstdint>

namespace engine {
struct Stream;
}

namespace enginetest {

// What the core needs of the world plugin, in its least form: an object type of the world (the atomic)
// with its own plugin registry, objects taken from a free list that the world's engine plugin creates at
// engine start, and the atomic chunk: a struct chunk, then the atomic's extension chunk.
struct Atomic {
    std::int32_t frameIndex;
    std::int32_t flags;
};

constexpr std::uint32_t kWorldPluginId = 0x501;
constexpr std::uint32_t kAtomicChunkType = 0x14;

// Attaches the world's engine plugin; call between EngineInit and EngineOpen.
bool WorldPluginAttach();

std::int32_t AtomicRegisterPlugin(std::int32_t size, std::uint32_t pluginId, engine::PluginConstructor constructor,
                                  engine::PluginDestructor destructor, engine::PluginCopy copy);
std::int32_t AtomicRegisterPluginStream(std::uint32_t pluginId, engine::PluginStreamRead read,
                                        engine::PluginStreamWrite write, engine::PluginStreamGetSize getSize);
std::int32_t AtomicSetStreamAlwaysCallback(std::uint32_t pluginId, engine::PluginStreamAlways callback);
std::int32_t AtomicGetPluginOffset(std::uint32_t pluginId);
std::int32_t AtomicObjectSize();

// Null while the engine is not started or a plugin constructor fails.
Atomic* AtomicCreate();
void AtomicDestroy(Atomic* atomic);

// Finds an atomic chunk and reads it; null when it is missing or broken.
Atomic* AtomicStreamRead(engine::Stream* stream);
const Atomic* AtomicStreamWrite(const Atomic* atomic, engine::Stream* stream);

template <typename Block>
Block& AtomicPluginData(Atomic* atomic, std::int32_t offset) {
    return *reinterpret_cast<Block*>(reinterpret_cast<std::byte*>(atomic) + offset);
}

} // namespace enginetest
