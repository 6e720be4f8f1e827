#pragma once

#include "engine/core/base/RenderDevice.h"
#include "engine/core/base/ScreenVertex.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace enginetest {

// A device driver for the engine's tests: it answers every request from a short script and records the
// requests in the order they came. The engine reaches it only through its request entry and records, as
// it reaches the real driver.
struct ScriptedDevice {
    std::vector<std::int32_t> requests;
    std::set<std::int32_t> refused; // requests answered with failure
    void* openParameter = nullptr;
    std::vector<std::string> subSystems{"Scripted adapter (scripted)"};
    std::vector<engine::VideoModeInfo> modes{{1024, 768, 32, 0}, {1024, 768, 16, engine::VideoModeExclusive}};
    std::int32_t selectedMode = 0;
    std::vector<std::int32_t> renderStatesSet;
    std::int32_t drawCalls = 0;
    // What the 2D drawing slots were given, a primitive at a time (no indices for a primitive drawn without).
    struct Drawn {
        std::int32_t type;
        std::vector<engine::ScreenVertex> vertices;
        std::vector<std::uint16_t> indices;
    };
    std::vector<Drawn> drawn;
    // The standard functions the device installs at open; the other slots do nothing and fail.
    std::map<std::int32_t, engine::StandardFunction> standardFunctions;
};

// The one scripted device, reset to its first state.
ScriptedDevice& TheScriptedDevice();
void ResetScriptedDevice();

// The driver's template record, to give to EngineSetDevice.
const engine::RenderDevice* ScriptedDeviceRecord();

// Init with the default memory functions, attach, open and start; false at the first step that fails.
bool StartEngineOnScriptedDevice(bool (*attachPlugins)() = nullptr);
// Stop, close and term, whatever state the engine is in.
void ShutDownEngine();

} // namespace enginetest
