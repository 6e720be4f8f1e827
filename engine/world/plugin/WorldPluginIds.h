#pragma once

#include "engine/core/base/EngineError.h"

#include <cstdint>

namespace engine {

// The world plugin's engine modules and object plugins.
enum WorldModuleId : std::uint32_t {
    WorldModuleMaterials = 0x501,
    WorldModuleMeshes = 0x502,
    WorldModuleGeometries = 0x503,
    WorldModuleAtomics = 0x504,
    WorldModuleLights = 0x505,
    WorldModuleWorlds = 0x507,
    WorldModuleTies = 0x509,
    WorldModuleSectors = 0x50A,
    WorldModuleWorldStreams = 0x50B,
    WorldPluginMeshExtension = 0x50E,
    WorldPluginNativeData = 0x510,
    WorldPluginRights = 0x1F,
};

// The world plugin raises its errors as this owner.
constexpr std::int32_t kWorldErrorOwner = 2;

// Codes private to the world plugin.
constexpr std::int32_t ErrorClumpInWorld = 3;
constexpr std::int32_t ErrorClumpInNoWorld = 4;
constexpr std::int32_t ErrorAtomicWithoutFrame = 5;
// The number the engine gives a call before it starts, used for an extension that was never attached.
constexpr std::int32_t ErrorPluginNotAttached = ErrorEngineNotStarted;

template <typename... Details>
void RaiseWorldError(std::int32_t code, const Details&... details) {
    ErrorSet({kWorldErrorOwner, ErrorMakeCode(code, details...)});
}

// The engine's memory functions, with a failure recorded as the world plugin's.
void* WorldAlloc(std::size_t bytes);
void* WorldRealloc(void* block, std::size_t bytes);

} // namespace engine
