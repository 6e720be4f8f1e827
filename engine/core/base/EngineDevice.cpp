/*
 * Passes engine calls on to the device record of the current instance, which EngineOpen fills.
 * Mode, sub-system and memory queries travel as numbered requests through one entry point, where 0
 * means refused; AskValue and Command turn a refusal into a fallback value or a recorded error.
 * Render states and 2D drawing call function pointers in the record directly and return the
 * device's own result. Those direct calls do not check for a device, so they need an open engine.
 */
#include "engine/core/base/EngineDevice.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"

namespace engine {
namespace {

// Sends a request that answers with one 32-bit value; `failed` is the answer when the device refuses,
// with ErrorDeviceRequest recorded when `raise` is set.
std::int32_t AskValue(DeviceRequest request, std::int32_t in, std::int32_t failed, bool raise) {
    // Stays 0 if the device accepts the request without writing an answer.
    std::int32_t value = 0;
    if (EngineDeviceRequest(request, &value, nullptr, in) == 0) {
        if (raise) {
            RaiseCoreError(ErrorDeviceRequest, request);
        }
        return failed;
    }
    return value;
}

// For requests that carry a value in and bring nothing back: 1 when accepted, 0 with
// ErrorDeviceRequest recorded when refused.
std::int32_t Command(DeviceRequest request, std::int32_t in) {
    if (EngineDeviceRequest(request, nullptr, nullptr, in) == 0) {
        RaiseCoreError(ErrorDeviceRequest, request);
        return 0;
    }
    return 1;
}

// Reads `engineInstance` untested, so the caller must ensure that an instance exists.
const RenderDevice& Device() {
    return engineInstance->device;
}

} // namespace

std::int32_t EngineDeviceRequest(std::int32_t request, void* out, void* inOut, std::int32_t in) {
    // Without a device the result equals a refusal, so callers need no separate test.
    // EngineGetNumVideoModes, for example, then gives -1 and records ErrorDeviceRequest.
    if (engineInstance == nullptr || engineInstance->device.SystemRequest == nullptr) {
        return 0;
    }
    return engineInstance->device.SystemRequest(request, out, inOut, in);
}

std::int32_t EngineStandardFunction(StandardFunctionSlot slot, void* out, void* inOut, std::int32_t in) {
    // The table is filled by DeviceRequestStandardFunctions during EngineOpen, and `slot` must be
    // below kStandardFunctionCount.
    return engineInstance->standardFunctions[slot](out, inOut, in);
}

std::int32_t EngineGetNumSubSystems() {
    // A device that does not answer counts as having one sub-system. The related calls agree:
    // index 0 is the current one, has a name and can be selected, so a loop from 0 to the count
    // still works.
    return AskValue(DeviceRequestCountSubSystems, 0, 1, false);
}

char* EngineGetSubSystemInfo(char* name, std::int32_t index) {
    if (EngineDeviceRequest(DeviceRequestSubSystemName, name, nullptr, index) != 0) {
        return name;
    }
    if (index == 0) {
        engineInstance->stringFuncs.StrCopy(name, kSubSystemNameSize, "Only rendering sub system");
        return name;
    }
    RaiseCoreError(ErrorDeviceRequest, DeviceRequestSubSystemName);
    return nullptr;
}

std::int32_t EngineGetCurrentSubSystem() {
    return AskValue(DeviceRequestGetSubSystem, 0, 0, false);
}

std::int32_t EngineSetSubSystem(std::int32_t index) {
    // The device is asked even for index 0; only its refusal is ignored there, because that
    // sub-system is the default.
    if (EngineDeviceRequest(DeviceRequestSelectSubSystem, nullptr, nullptr, index) != 0 || index == 0) {
        return 1;
    }
    RaiseCoreError(ErrorDeviceRequest, DeviceRequestSelectSubSystem);
    return 0;
}

std::int32_t EngineGetNumVideoModes() {
    // Failure is -1 because 0 could be a real count.
    return AskValue(DeviceRequestCountModes, 0, -1, true);
}

VideoModeInfo* EngineGetVideoModeInfo(VideoModeInfo* info, std::int32_t index) {
    // The device writes into the caller's record, so the returned pointer is `info` itself or
    // null.
    if (EngineDeviceRequest(DeviceRequestGetModeInfo, info, nullptr, index) == 0) {
        RaiseCoreError(ErrorDeviceRequest, DeviceRequestGetModeInfo);
        return nullptr;
    }
    return info;
}

std::int32_t EngineGetCurrentVideoMode() {
    // Mode 0 is a valid index, so failure needs a negative value.
    return AskValue(DeviceRequestGetMode, 0, -1, true);
}

std::int32_t EngineSetVideoMode(std::int32_t index) {
    return Command(DeviceRequestSelectMode, index);
}

std::int32_t EngineGetTextureMemory() {
    return AskValue(DeviceRequestTextureMemory, 0, -1, true);
}

std::int32_t EngineGetMaxTextureSize() {
    return AskValue(DeviceRequestMaxTextureSize, 0, -1, true);
}

std::int32_t EngineSetFocus(bool gained) {
    return Command(DeviceRequestFocus, gained ? 1 : 0);
}

std::int32_t RenderStateSet(RenderStateId state, std::uintptr_t value) {
    // Tested before Device() is used, so a missing instance also ends in ErrorNoCameraUpdate.
    // RenderStateGet has no such condition and can be called outside a camera update.
    if (engineInstance == nullptr || engineInstance->currentCamera == nullptr) {
        RaiseCoreError(ErrorNoCameraUpdate);
        return 0;
    }
    // `value` is pointer-sized, so a state can carry an address as well as a number.
    return Device().SetRenderState(state, value);
}

std::int32_t RenderStateGet(RenderStateId state, std::uintptr_t* value) {
    return Device().GetRenderState(state, value);
}

float Immediate2DGetNearScreenZ() {
    // Read from the device record without a request, so it is the value held there since
    // EngineOpen unless the record is changed.
    return Device().nearScreenZ;
}

float Immediate2DGetFarScreenZ() {
    return Device().farScreenZ;
}

std::int32_t Immediate2DRenderLine(ScreenVertex* vertices, std::int32_t vertexCount, std::int32_t a, std::int32_t b) {
    // As in the other 2D calls below, the arguments go through unchanged and a failure shows only
    // in the result; no error is recorded here.
    return Device().Immediate2DLine(vertices, vertexCount, a, b);
}

std::int32_t Immediate2DRenderTriangle(ScreenVertex* vertices, std::int32_t vertexCount, std::int32_t a, std::int32_t b,
                                       std::int32_t c) {
    return Device().Immediate2DTriangle(vertices, vertexCount, a, b, c);
}

std::int32_t Immediate2DRenderPrimitive(std::int32_t primitiveType, ScreenVertex* vertices, std::int32_t vertexCount) {
    return Device().Immediate2DPrimitive(primitiveType, vertices, vertexCount);
}

std::int32_t Immediate2DRenderIndexedPrimitive(std::int32_t primitiveType, ScreenVertex* vertices,
                                               std::int32_t vertexCount, std::uint16_t* indices,
                                               std::int32_t indexCount) {
    return Device().Immediate2DIndexedPrimitive(primitiveType, vertices, vertexCount, indices, indexCount);
}

} // namespace engine
