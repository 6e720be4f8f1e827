#pragma once

#include "engine/core/base/EngineFileFunctions.h"
#include "engine/core/base/EngineLink.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/base/EngineStringFunctions.h"
#include "engine/core/base/RenderDevice.h"

#include <cstdint>

namespace engine {

struct Camera;
struct EngineWorld;
struct FreeList;

using FreeListAllocFunction = void* (*)(FreeList* list);
using FreeListFreeFunction = FreeList* (*)(FreeList* list, void* entry);

enum EngineStatus : std::int32_t {
    EngineStatusNone = 0,
    EngineStatusInitialised = 1,
    EngineStatusOpen = 2,
    EngineStatusStarted = 3,
};

// All of the engine's global state. The blocks of the engine plugins follow the record, at the offsets
// EngineRegisterPlugin hands out.
struct EngineInstance {
    Camera* currentCamera;     // while a camera is being updated
    EngineWorld* currentWorld; // set by the world plugin while a camera is being updated
    std::uint16_t worldFrameCounter;
    std::uint16_t lightFrameCounter;
    RenderDevice device;
    StandardFunction standardFunctions[kStandardFunctionCount];
    EngineLink dirtyFrames; // roots of the hierarchies whose frames changed
    EngineFileFunctions fileFuncs;
    EngineStringFunctions stringFuncs;
    EngineMemoryFunctions memoryFuncs;
    // Every engine object is taken from and returned to its type's free list through these two.
    FreeListAllocFunction freeListAlloc;
    FreeListFreeFunction freeListFree;
    EngineStatus status;
};

// The instance the engine works on: a static record until the engine opens, then a copy on the heap that
// also holds the plugin blocks. Null before the first EngineInit.
inline EngineInstance* engineInstance = nullptr;

} // namespace engine
