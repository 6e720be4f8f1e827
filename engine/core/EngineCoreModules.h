#pragma once

#include <cstdint>

namespace engine {

// Plugin ids of the engine's own modules.
enum CoreModuleId : std::uint32_t {
    CoreModuleVectors = 0x401,
    CoreModuleMatrices = 0x402,
    CoreModuleFrames = 0x403,
    CoreModuleStreams = 0x404,
    CoreModuleCameras = 0x405,
    CoreModuleImages = 0x406,
    CoreModuleRasters = 0x407,
    CoreModuleTextures = 0x408,
    CoreModulePipelines = 0x409,
    CoreModuleImmediate3D = 0x40A,
    CoreModuleResourceArena = 0x40B,
    CoreModuleDevice = 0x40C,
    CoreModuleRegistryCount = 0x40D,
    CoreModuleErrors = 0x40F,
};

// Registers the core modules as engine plugins, in the order EngineStart starts them; false when any
// registration fails.
bool RegisterCoreModules();

} // namespace engine
