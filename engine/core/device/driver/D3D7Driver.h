#pragma once

#include "engine/core/base/RenderDevice.h"
#include "engine/core/device/formats/PixelChannels.h"
#include "engine/core/device/formats/TextureFormats.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/raster/Raster.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/DeviceDesc.h"
#include "platform/d3d/Direct3D.h"
#include "platform/ddraw/DirectDraw.h"

#include <cstdint>

namespace platform::window {
class GlWindow;
}

namespace engine {

struct Camera;

constexpr std::int32_t kMaxDisplayDrivers = 10;

// The cooperative levels of the desktop and of an exclusive mode.
constexpr std::uint32_t kWindowedLevel =
    platform::ddraw::CooperativeFlag::Normal | platform::ddraw::CooperativeFlag::FpuSetup;
constexpr std::uint32_t kFullScreenLevel =
    platform::ddraw::CooperativeFlag::FullScreen | platform::ddraw::CooperativeFlag::AllowReboot |
    platform::ddraw::CooperativeFlag::Exclusive | platform::ddraw::CooperativeFlag::FpuSetup;
constexpr std::int32_t kDisplayDriverNameSize = 80;

// One display adapter the driver can open, with the 3D device chosen for it.
struct DisplayDriverEntry {
    const platform::ddraw::AdapterId* identifierPointer; // null for the primary adapter, else `identifier`
    platform::ddraw::AdapterId identifier;
    char name[kDisplayDriverNameSize];
    platform::ddraw::PixelFormat zBufferFormat;
    bool noZBuffer; // the device removes hidden surfaces without a z-buffer
    bool hardwareTransform;
    platform::d3d::DeviceDesc deviceDesc;
    std::uint32_t videoMemory;
};

// The surfaces the device draws into: in full screen the screen's own, which every camera shares. The context holds
// its surfaces; its device belongs to the driver (the screen's, or one of the two that windowed cameras share).
struct RenderContext {
    platform::ddraw::Ref<platform::ddraw::Surface> backBuffer;
    platform::ddraw::Ref<platform::ddraw::Surface> zBuffer;
    platform::d3d::Device* device;
};

// Where raster drawing goes: a raster with its place in the surface it shows, and the area drawing may touch.
struct RasterTarget {
    Raster* raster;
    std::int32_t xOffset;
    std::int32_t yOffset;
    EngineRect clip;
};

// The driver's state: one per process, like the display it drives.
struct D3D7Driver {
    platform::window::GlWindow* window;

    DisplayDriverEntry drivers[kMaxDisplayDrivers];
    std::int32_t driverCount;
    std::int32_t selectedDriver;
    DisplayDriverEntry* selectedEntry;

    VideoModeInfo* modes; // from the engine's memory functions
    std::int32_t modeCount;
    std::int32_t selectedMode; // -1 for none
    VideoModeInfo* selectedModeInfo;

    // From start to stop.
    platform::ddraw::Ref<platform::ddraw::DirectDraw> directDraw;
    platform::ddraw::Ref<platform::d3d::Direct3D> direct3D;
    platform::ddraw::Ref<platform::ddraw::Surface> primary;
    platform::ddraw::Ref<platform::ddraw::Clipper> clipper;   // in a window
    platform::ddraw::Ref<platform::d3d::Device> screenDevice; // in full screen: the global context's device
    RenderContext globalContext;
    RenderContext* currentContext;
    bool exclusiveLevel; // the full-screen cooperative level is set
    bool displayModeChanged;
    platform::ddraw::SurfaceDesc primaryDesc;
    platform::ddraw::SurfaceDesc zBufferDesc;

    platform::d3d::DeviceDesc caps; // of the device made at start

    // What raster creation works from, built at start.
    platform::ddraw::SurfaceDesc zTemplate;
    std::uint32_t zFormatCode;
    platform::ddraw::SurfaceDesc cameraTemplate;
    std::uint32_t cameraFormatCode;
    platform::ddraw::SurfaceDesc normalTemplate;
    TextureFormatTables formats;

    // Raised by calibration; kept for the life of the process.
    KeyThresholds thresholds;

    RasterTarget target;

    RenderDevice* engineRecord; // the engine's copy of the device record
    std::int32_t rasterExtensionOffset;
    std::int32_t cameraExtensionOffset;
    Matrix* viewMatrix; // from after start to before stop

    // While a camera is being updated.
    Camera* currentCamera;
    // A page flip was asked for and not yet waited for.
    bool flipPending;
    // In a window: the device of cameras without a z-buffer raster, then of those with one; made on first use.
    platform::ddraw::Ref<platform::d3d::Device> windowedDevices[2];
};

D3D7Driver& Driver();

bool DriverIsFullScreen();
// The chosen 3D device is the software rasteriser, which keeps its surfaces in system memory.
bool DriverIsSoftwareRasteriser();

// The code of every error the driver raises, under the plugin id CoreModuleDevice.
constexpr std::int32_t ErrorDevice = 2;

// Records the device's own error; the message serves a debugger only.
void RaiseDeviceError(const char* message);

} // namespace engine
