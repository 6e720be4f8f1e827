/*
 * Plays the part of a render device for engine tests. The engine sends its requests to Answer,
 * which records each one, applies the test's refusals and otherwise replies from the shared device
 * object; the render-state and drawing slots log to the same object. Tests change that object
 * through TheScriptedDevice and inspect it afterwards. Because it is shared by the whole program,
 * it has to be reset between tests, and the start and shutdown helpers take the engine through its
 * steps in order.
 */
#include "tests/engine/core/support/ScriptedDevice.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"

#include <cstdio>

namespace enginetest {
namespace {

using namespace engine;

ScriptedDevice device;

std::int32_t EmptyStandardFunction(void*, void*, std::int32_t) {
    return 0;
}

std::int32_t SetRenderState(RenderStateId state, std::uintptr_t) {
    device.renderStatesSet.push_back(static_cast<std::int32_t>(state));
    return 1;
}

std::int32_t GetRenderState(RenderStateId state, std::uintptr_t* value) {
    *value = static_cast<std::uintptr_t>(state) * 10;
    return 1;
}

std::int32_t DrawPrimitive(std::int32_t type, ScreenVertex* vertices, std::int32_t vertexCount) {
    ++device.drawCalls;
    // Vertices are copied, so the record stays valid when the caller reuses its buffer.
    device.drawn.push_back({type, {vertices, vertices + vertexCount}, {}});
    return 1;
}

std::int32_t DrawIndexedPrimitive(std::int32_t type, ScreenVertex* vertices, std::int32_t vertexCount,
                                  std::uint16_t* indices, std::int32_t indexCount) {
    ++device.drawCalls;
    device.drawn.push_back({type, {vertices, vertices + vertexCount}, {indices, indices + indexCount}});
    return 1;
}

// Declared ahead because the template record holds this function's address, while its body copies
// the template.
std::int32_t Answer(std::int32_t request, void* out, void* inOut, std::int32_t in);

const RenderDevice deviceTemplate{
    1.0f, Answer, 0.0f, 0.9999f, SetRenderState, GetRenderState, nullptr, nullptr, DrawPrimitive, DrawIndexedPrimitive,
};

bool InRange(std::int32_t index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

std::int32_t Answer(std::int32_t request, void* out, void* inOut, std::int32_t in) {
    // Recorded before the refusal is looked up, so refused requests appear in the log as well.
    device.requests.push_back(request);
    if (device.refused.contains(request)) {
        return 0;
    }
    switch (request) {
        case DeviceRequestGetRecord:
            *static_cast<RenderDevice*>(out) = deviceTemplate;
            return 1;
        case DeviceRequestOpen:
            device.openParameter = inOut;
            return 1;
        case DeviceRequestStandardFunctions:
            // The request's number is the count of slots to fill. A slot the test did not script
            // gets a function that returns 0, so no slot is left unset.
            for (std::int32_t slot = 0; slot < in; ++slot) {
                const auto given = device.standardFunctions.find(slot);
                static_cast<StandardFunction*>(out)[slot] =
                    given != device.standardFunctions.end() ? given->second : EmptyStandardFunction;
            }
            return 1;
        case DeviceRequestCountSubSystems:
            *static_cast<std::int32_t*>(out) = static_cast<std::int32_t>(device.subSystems.size());
            return 1;
        case DeviceRequestSubSystemName:
            if (!InRange(in, device.subSystems.size())) {
                return 0;
            }
            // Cuts a long name to the fixed size and still terminates it.
            std::snprintf(static_cast<char*>(out), kSubSystemNameSize, "%s",
                          device.subSystems[static_cast<std::size_t>(in)].c_str());
            return 1;
        case DeviceRequestCountModes:
            *static_cast<std::int32_t*>(out) = static_cast<std::int32_t>(device.modes.size());
            return 1;
        case DeviceRequestGetModeInfo:
            if (!InRange(in, device.modes.size())) {
                return 0;
            }
            *static_cast<VideoModeInfo*>(out) = device.modes[static_cast<std::size_t>(in)];
            return 1;
        case DeviceRequestSelectMode:
            if (!InRange(in, device.modes.size())) {
                return 0;
            }
            device.selectedMode = in;
            return 1;
        case DeviceRequestGetMode:
            *static_cast<std::int32_t*>(out) = device.selectedMode;
            return 1;
        case DeviceRequestClose:
        case DeviceRequestStart:
        case DeviceRequestStop:
        case DeviceRequestAfterStart:
        // These steps need no work here and succeed unless the test refuses them.
        case DeviceRequestBeforeStop:
            return 1;
        default:
            return 0;
    }
}

} // namespace

ScriptedDevice& TheScriptedDevice() {
    return device;
}

void ResetScriptedDevice() {
    // Assigns over the same object, so references taken from TheScriptedDevice remain valid but
    // see the fresh state.
    device = ScriptedDevice{};
}

const RenderDevice* ScriptedDeviceRecord() {
    return &deviceTemplate;
}

bool StartEngineOnScriptedDevice(bool (*attachPlugins)()) {
    // Static, so the address given to EngineOpen, which the device may keep as its open parameter,
    // outlives this call.
    static int windowHandle = 1;
    EngineSetDevice(ScriptedDeviceRecord());
    // Plugins are attached after initialisation and before the open. A failure ends the chain
    // without undoing the earlier steps; ShutDownEngine does that.
    return EngineInit(nullptr, 0) != 0 && (attachPlugins == nullptr || attachPlugins()) &&
           EngineOpen(&windowHandle) != 0 && EngineStart() != 0;
}

void ShutDownEngine() {
    // Refusals are lifted first, or a test that scripted a failing stop or close would keep the
    // engine from shutting down.
    device.refused.clear();
    EngineStop();
    EngineClose();
    EngineTerm();
    EngineError error{};
    // Fetching clears an error left by the test or by a step that did not apply to the engine's
    // state.
    ErrorGet(error);
}

} // namespace enginetest
