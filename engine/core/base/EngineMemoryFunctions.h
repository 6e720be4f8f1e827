#pragma once

#include <cstddef>

namespace engine {

// The engine's memory manager; an application may give its own to EngineInit.
struct EngineMemoryFunctions {
    void* (*MemAlloc)(std::size_t bytes);
    void (*MemFree)(void* block);
    void* (*MemRealloc)(void* block, std::size_t bytes);
    // count x size bytes, all zero; null when the product does not fit.
    void* (*MemCalloc)(std::size_t count, std::size_t size);
};

// The C library's allocator and the engine's zeroed allocation.
EngineMemoryFunctions DefaultMemoryFunctions();

// The current engine's memory functions. The allocating ones record ErrorOutOfMemory with the byte count
// when they fail.
void* EngineMalloc(std::size_t bytes);
void* EngineCalloc(std::size_t count, std::size_t size);
void* EngineRealloc(void* block, std::size_t bytes);
void EngineFree(void* block);

} // namespace engine
