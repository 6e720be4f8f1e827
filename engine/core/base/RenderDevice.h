#pragma once

#include <cstdint>

namespace engine {

// Requests the engine sends through RenderDevice::SystemRequest.
enum DeviceRequest : std::int32_t {
    DeviceRequestOpen = 0,
    DeviceRequestClose = 1,
    DeviceRequestStart = 2,
    DeviceRequestStop = 3,
    DeviceRequestGetRecord = 4,
    DeviceRequestCountModes = 5,
    DeviceRequestGetModeInfo = 6,
    DeviceRequestSelectMode = 7,
    DeviceRequestFocus = 8,
    DeviceRequestGetMode = 10,
    DeviceRequestStandardFunctions = 11,
    DeviceRequestTextureMemory = 12,
    DeviceRequestCountSubSystems = 13,
    DeviceRequestSubSystemName = 14,
    DeviceRequestGetSubSystem = 15,
    DeviceRequestSelectSubSystem = 16,
    DeviceRequestAfterStart = 17,
    DeviceRequestBeforeStop = 18,
    DeviceRequestMaxTextureSize = 19,
};

// The highest number a device answers; nothing sends it, and it writes 0.
constexpr std::int32_t kLastDeviceRequest = 20;

// An engine render state (engine/core/base/RenderStateIds.h).
enum class RenderStateId : std::int32_t {};

// A vertex of the device's 2D drawing (engine/core/base/ScreenVertex.h).
struct ScreenVertex;

// The device's side of the engine. The driver keeps a template; the engine calls its own copy.
struct RenderDevice {
    float gammaCorrection;
    std::int32_t (*SystemRequest)(std::int32_t request, void* out, void* inOut, std::int32_t in);
    float nearScreenZ;
    float farScreenZ;
    // A render state's value is a number or a raster's address.
    std::int32_t (*SetRenderState)(RenderStateId state, std::uintptr_t value);
    std::int32_t (*GetRenderState)(RenderStateId state, std::uintptr_t* value);
    std::int32_t (*Immediate2DLine)(ScreenVertex* vertices, std::int32_t vertexCount, std::int32_t a, std::int32_t b);
    std::int32_t (*Immediate2DTriangle)(ScreenVertex* vertices, std::int32_t vertexCount, std::int32_t a,
                                        std::int32_t b, std::int32_t c);
    std::int32_t (*Immediate2DPrimitive)(std::int32_t primitiveType, ScreenVertex* vertices, std::int32_t vertexCount);
    std::int32_t (*Immediate2DIndexedPrimitive)(std::int32_t primitiveType, ScreenVertex* vertices,
                                                std::int32_t vertexCount, std::uint16_t* indices,
                                                std::int32_t indexCount);
};

// One entry of the device's list of video modes.
struct VideoModeInfo {
    std::int32_t width;
    std::int32_t height;
    std::int32_t depth;
    std::int32_t flags;

    bool operator==(const VideoModeInfo&) const = default;
};

// Full screen, changing the display mode; 0 is the window on the desktop.
constexpr std::int32_t VideoModeExclusive = 0x1;

// The device's standard functions, filled by DeviceRequestStandardFunctions (slot 0 stays empty). Each takes an output
// or target, an input and a number, and answers nonzero on success.
using StandardFunction = std::int32_t (*)(void* out, void* inOut, std::int32_t in);
constexpr std::int32_t kStandardFunctionCount = 29;

enum StandardFunctionSlot : std::int32_t {
    SlotCameraBeginUpdate = 1,
    SlotPackColor = 2,
    SlotUnpackColor = 3,
    SlotRasterCreate = 4,
    SlotRasterDestroy = 5,
    SlotImageFromRaster = 6,
    SlotRasterFromImage = 7,
    SlotTextureSetRaster = 8,
    SlotChooseRasterFormat = 9,
    SlotCameraEndUpdate = 10,
    SlotSetRasterTarget = 11,
    SlotRasterSubRaster = 12,
    SlotFillRect = 13,
    SlotFillRaster = 14,
    SlotRasterLock = 15,
    SlotRasterUnlock = 16,
    SlotDrawRaster = 17,
    SlotDrawRasterScaled = 18,
    SlotCopyRaster = 19,
    SlotShowRaster = 20,
    SlotCameraClear = 21,
    SlotSetDeferredOrder = 22,
    SlotRasterLockPalette = 23,
    SlotRasterUnlockPalette = 24,
    SlotNativeTextureGetSize = 25,
    SlotNativeTextureRead = 26,
    SlotNativeTextureWrite = 27,
    SlotRasterCountMipLevels = 28,
};

} // namespace engine
