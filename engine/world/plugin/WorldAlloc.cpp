/*
 * Passes allocations to the engine's memory functions and records a null result as an
 * out-of-memory error carrying the requested byte count.
 */
#include "engine/core/base/EngineInstance.h"
#include "engine/world/plugin/WorldPluginIds.h"

namespace engine {

void* WorldAlloc(std::size_t bytes) {
    void* block = engineInstance->memoryFuncs.MemAlloc(bytes);
    if (block == nullptr) {
        RaiseWorldError(ErrorOutOfMemory, bytes);
    }
    return block;
}

void* WorldRealloc(void* block, std::size_t bytes) {
    // A null block is a first allocation and goes to MemAlloc.
    void* moved = block != nullptr ? engineInstance->memoryFuncs.MemRealloc(block, bytes)
                                   : engineInstance->memoryFuncs.MemAlloc(bytes);
    if (moved == nullptr) {
        RaiseWorldError(ErrorOutOfMemory, bytes);
    }
    return moved;
}

} // namespace engine
