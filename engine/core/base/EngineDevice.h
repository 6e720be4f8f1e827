#pragma once

#include "engine/core/base/RenderDevice.h"

#include <cstdint>

namespace engine {

// One request to the device of the current instance; 0 when the instance has no device.
std::int32_t EngineDeviceRequest(std::int32_t request, void* out, void* inOut, std::int32_t in);

// Calls one of the open device's standard functions.
std::int32_t EngineStandardFunction(StandardFunctionSlot slot, void* out, void* inOut, std::int32_t in);

// Sub-systems (display adapters) and video modes, chosen between EngineOpen and EngineStart. A failed
// request records ErrorDeviceRequest unless said otherwise.
std::int32_t EngineGetNumSubSystems();                        // 1 when the device does not answer
char* EngineGetSubSystemInfo(char* name, std::int32_t index); // `name` holds kSubSystemNameSize characters
std::int32_t EngineGetCurrentSubSystem();                     // 0 when the device does not answer
std::int32_t EngineSetSubSystem(std::int32_t index);          // index 0 always succeeds
std::int32_t EngineGetNumVideoModes();                        // -1 on failure
VideoModeInfo* EngineGetVideoModeInfo(VideoModeInfo* info, std::int32_t index);
std::int32_t EngineGetCurrentVideoMode(); // -1 on failure
std::int32_t EngineSetVideoMode(std::int32_t index);
std::int32_t EngineGetTextureMemory();  // -1 on failure
std::int32_t EngineGetMaxTextureSize(); // -1 on failure
std::int32_t EngineSetFocus(bool gained);

constexpr std::int32_t kSubSystemNameSize = 80;

// Setting a render state is allowed only while a camera is being updated (ErrorNoCameraUpdate otherwise).
std::int32_t RenderStateSet(RenderStateId state, std::uintptr_t value);
std::int32_t RenderStateGet(RenderStateId state, std::uintptr_t* value);

float Immediate2DGetNearScreenZ();
float Immediate2DGetFarScreenZ();
std::int32_t Immediate2DRenderLine(ScreenVertex* vertices, std::int32_t vertexCount, std::int32_t a, std::int32_t b);
std::int32_t Immediate2DRenderTriangle(ScreenVertex* vertices, std::int32_t vertexCount, std::int32_t a, std::int32_t b,
                                       std::int32_t c);
std::int32_t Immediate2DRenderPrimitive(std::int32_t primitiveType, ScreenVertex* vertices, std::int32_t vertexCount);
std::int32_t Immediate2DRenderIndexedPrimitive(std::int32_t primitiveType, ScreenVertex* vertices,
                                               std::int32_t vertexCount, std::uint16_t* indices,
                                               std::int32_t indexCount);

} // namespace engine
