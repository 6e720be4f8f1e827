/*
 * Builds the default allocator table and forwards the engine's allocations to the table held by
 * the current instance. The wrappers dereference engineInstance unchecked, so it must be set
 * before the first call.
 */
#include "engine/core/base/EngineMemoryFunctions.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {
namespace {

void* ZeroedAlloc(std::size_t count, std::size_t size) {
    // Dividing avoids the overflow it tests for: with a 32-bit size_t, 0x10000 items of 0x10000
    // bytes exceed the limit 0xFFFF and give null.
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) {
        return nullptr;
    }
    void* block = std::malloc(count * size);
    if (block != nullptr) {
        std::memset(block, 0, count * size);
    }
    return block;
}

void* Allocated(void* block, std::size_t bytes) {
    if (block == nullptr) {
        RaiseCoreError(ErrorOutOfMemory, bytes);
    }
    return block;
}

} // namespace

EngineMemoryFunctions DefaultMemoryFunctions() {
    // The initialisers are positional and must keep the struct's order: allocate, free,
    // reallocate, zeroed allocate.
    return {[](std::size_t bytes) { return std::malloc(bytes); }, [](void* block) { std::free(block); },
            [](void* block, std::size_t bytes) { return std::realloc(block, bytes); }, ZeroedAlloc};
}

void* EngineMalloc(std::size_t bytes) {
    return Allocated(engineInstance->memoryFuncs.MemAlloc(bytes), bytes);
}

void* EngineCalloc(std::size_t count, std::size_t size) {
    return Allocated(engineInstance->memoryFuncs.MemCalloc(count, size), count * size);
}

void* EngineRealloc(void* block, std::size_t bytes) {
    // With the default realloc a failure leaves the old block valid, so callers should keep their
    // pointer until the result is known.
    return Allocated(engineInstance->memoryFuncs.MemRealloc(block, bytes), bytes);
}

void EngineFree(void* block) {
    engineInstance->memoryFuncs.MemFree(block);
}

} // namespace engine
