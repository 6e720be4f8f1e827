/*
 * Serves the engine's requests to the device through one function, SystemRequest, which the engine
 * reaches through the constant device record defined near the end. The request number picks a
 * case, which works on the shared D3D7Driver from Driver(), writes any result through `out` and
 * answers 1 for success or 0 for failure. The engine works with its own copy of the record, and
 * the driver remembers where that copy is. The view matrix exists only between the after-start and
 * before-stop requests.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/driver/DeviceStart.h"
#include "engine/core/device/driver/DisplayDrivers.h"
#include "engine/core/device/driver/DriverTables.h"
#include "engine/core/device/driver/VideoModes.h"
#include "engine/core/device/rasters/RasterExtension.h"
#include "engine/core/device/states/RenderStates.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {
namespace {

using namespace platform::ddraw;

// Stores a result and reports success in one expression, so a case can simply return it. `out`
// must not be null.
std::int32_t Answer(std::int32_t* out, std::int32_t value) {
    *out = value;
    return 1;
}

// The screen is given back while the window is away and taken again when it returns.
std::int32_t Focus(D3D7Driver& driver, bool gained) {
    // Without a DirectDraw object there is no screen to take or give back, so the request fails.
    if (driver.directDraw == nullptr) {
        return 0;
    }
    // In a window the desktop's mode is left alone, so a change of focus needs no work and
    // succeeds.
    if (!DriverIsFullScreen()) {
        return 1;
    }
    const VideoModeInfo& mode = *driver.selectedModeInfo;
    // displayModeChanged tells whether the screen is in the driver's mode now. A repeated gain or
    // loss matches neither branch and just answers 1.
    if (gained && !driver.displayModeChanged) {
        // The exclusive level comes before the mode switch, because DirectDraw lets an application
        // set a full-screen mode under that level.
        if (Failed(driver.directDraw->SetCooperativeLevel(driver.window, kFullScreenLevel))) {
            return 0;
        }
        // Recorded before the mode switch is tried: if the switch fails, the level is still known
        // to be exclusive, and displayModeChanged stays false so that the next gain tries again.
        driver.exclusiveLevel = true;
        if (Failed(driver.directDraw->SetDisplayMode(std::uint32_t(mode.width), std::uint32_t(mode.height),
                                                     std::uint32_t(mode.depth), 0, 0))) {
            return 0;
        }
        driver.displayModeChanged = true;
        // A mode switch loses the memory of surfaces. Restoring gives them memory again but not
        // their contents, and evicted managed textures are uploaded again from their system memory
        // copies when next used.
        driver.directDraw->RestoreAllSurfaces();
        driver.direct3D->EvictManagedTextures();
    } else if (!gained && driver.displayModeChanged) {
        // Giving the screen back undoes the steps in reverse order: the desktop's mode first, then
        // the ordinary cooperative level.
        if (Failed(driver.directDraw->RestoreDisplayMode())) {
            return 0;
        }
        driver.displayModeChanged = false;
        if (Failed(driver.directDraw->SetCooperativeLevel(driver.window, kWindowedLevel))) {
            return 0;
        }
        driver.exclusiveLevel = false;
    }
    return 1;
}

std::int32_t TextureMemory(const D3D7Driver& driver, std::int32_t* out) {
    const TextureFormatEntry* format = driver.formats.textures.defaultFormat;
    if (driver.directDraw == nullptr || format == nullptr) {
        return 0;
    }
    // The caps are a copy, so the masking below leaves the format table as it was.
    SurfaceCaps caps = format->surfaceTemplate.caps;
    // Only the bits that say where a texture lives are kept, so the query is about a kind of
    // memory and not about one exact kind of surface.
    caps.caps &= DriverIsSoftwareRasteriser()
                     ? SurfaceCap::Texture | SurfaceCap::SystemMemory
                     : SurfaceCap::NonLocalVideoMemory | SurfaceCap::Texture | SurfaceCap::VideoMemory;
    std::uint32_t free = 0;
    if (Failed(driver.directDraw->GetAvailableVidMem(caps, nullptr, &free))) {
        return 0;
    }
    // The engine takes a signed number, so a larger amount is capped: 3221225472 free bytes are
    // reported as 2147483647, not as a negative value.
    return Answer(out,
                  static_cast<std::int32_t>(std::min<std::uint32_t>(free, std::numeric_limits<std::int32_t>::max())));
}

std::int32_t GetRecord(D3D7Driver& driver, RenderDevice* out) {
    *out = *D3D7GetDeviceRecord();
    // Later changes to the record go to the engine's copy, as the original is constant, so that
    // copy has to stay alive while the driver uses it.
    driver.engineRecord = out;
    return RegisterDriverExtensions() ? 1 : 0;
}

std::int32_t SubSystemName(const D3D7Driver& driver, char* out, std::int32_t index) {
    if (index < 0 || index >= driver.driverCount) {
        RaiseDeviceError("Invalid subsystem number");
        return 0;
    }
    // Copies the whole fixed-size field whatever the length of the name, so `out` needs room for
    // kDisplayDriverNameSize bytes.
    std::memcpy(out, driver.drivers[index].name, kDisplayDriverNameSize);
    return 1;
}

std::int32_t MaxTextureSize(const D3D7Driver& driver, std::int32_t* out) {
    if (driver.selectedEntry == nullptr) {
        return 0;
    }
    const platform::d3d::DeviceDesc& desc = driver.selectedEntry->deviceDesc;
    // The smaller side is reported, so a square of that size fits both limits: 2048 by 1024 gives
    // 1024.
    return Answer(out, static_cast<std::int32_t>(std::min(desc.maxTextureWidth, desc.maxTextureHeight)));
}

// Fails when the matrix cannot be allocated; BeforeStop releases it.
std::int32_t AfterStart(D3D7Driver& driver) {
    driver.viewMatrix = MatrixCreate();
    return driver.viewMatrix != nullptr ? 1 : 0;
}

std::int32_t BeforeStop(D3D7Driver& driver) {
    if (driver.viewMatrix != nullptr) {
        MatrixDestroy(driver.viewMatrix);
        // Clearing the pointer keeps a second request from destroying the same matrix again.
        driver.viewMatrix = nullptr;
    }
    return 1;
}

// The meaning of `out`, `inOut` and `in` depends on the request: `in` is an index, a count or a
// switch, and `out` must point to the type that the case casts it to. An unknown request answers 0
// and writes nothing.
std::int32_t SystemRequest(std::int32_t request, void* out, void* inOut, std::int32_t in) {
    D3D7Driver& driver = Driver();
    auto* value = static_cast<std::int32_t*>(out);
    switch (request) {
        case DeviceRequestOpen:
            // `inOut` points to the window pointer, not to the window, hence the extra
            // dereference.
            return OpenDisplayDrivers(driver, *static_cast<platform::window::GlWindow**>(inOut)) ? 1 : 0;
        case DeviceRequestClose:
            FreeVideoModes(driver);
            return 1;
        case DeviceRequestStart:
            return DeviceStart();
        case DeviceRequestStop:
            return DeviceStop();
        case DeviceRequestGetRecord:
            return GetRecord(driver, static_cast<RenderDevice*>(out));
        case DeviceRequestCountModes:
            return Answer(value, driver.modeCount);
        case DeviceRequestGetModeInfo:
            // Mode indices start at 0, and an index outside the list leaves `out` untouched.
            if (in < 0 || in >= driver.modeCount) {
                return 0;
            }
            *static_cast<VideoModeInfo*>(out) = driver.modes[in];
            return 1;
        case DeviceRequestSelectMode:
            return SelectVideoMode(driver, in) ? 1 : 0;
        case DeviceRequestFocus:
            return Focus(driver, in != 0);
        case DeviceRequestGetMode:
            return Answer(value, driver.selectedMode);
        case DeviceRequestStandardFunctions:
            // Here `in` is the number of slots in the table at `out`.
            FillStandardFunctions(static_cast<StandardFunction*>(out), in);
            return 1;
        case DeviceRequestTextureMemory:
            return TextureMemory(driver, value);
        case DeviceRequestCountSubSystems:
            return Answer(value, driver.driverCount);
        case DeviceRequestSubSystemName:
            return SubSystemName(driver, static_cast<char*>(out), in);
        case DeviceRequestGetSubSystem:
            return Answer(value, driver.selectedDriver);
        case DeviceRequestSelectSubSystem:
            return SelectDisplayDriver(driver, in) ? 1 : 0;
        case DeviceRequestAfterStart:
            return AfterStart(driver);
        case DeviceRequestBeforeStop:
            return BeforeStop(driver);
        case DeviceRequestMaxTextureSize:
            return MaxTextureSize(driver, value);
        case kLastDeviceRequest:
            // Succeeds with the value 0, unlike an unknown request, which fails.
            return Answer(value, 0);
        default:
            return 0;
    }
}

// This stub and the three after it answer 1, so a draw call made through them counts as done and
// not as an error.
std::int32_t NoLine(ScreenVertex*, std::int32_t, std::int32_t, std::int32_t) {
    return 1;
}

std::int32_t NoTriangle(ScreenVertex*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    return 1;
}

std::int32_t NoPrimitive(std::int32_t, ScreenVertex*, std::int32_t) {
    return 1;
}

std::int32_t NoIndexedPrimitive(std::int32_t, ScreenVertex*, std::int32_t, std::uint16_t*, std::int32_t) {
    return 1;
}

// The 2D slots draw nothing until device start puts the drawing functions into the engine's copy.
constexpr RenderDevice kDeviceRecord{
    1.0f,        SystemRequest,      0.0f, 0.9999f, D3D7SetRenderState, D3D7GetRenderState, NoLine, NoTriangle,
    NoPrimitive, NoIndexedPrimitive,
};

} // namespace

// The record has static lifetime and is shared, so a caller that wants to change slots copies it
// first, as GetRecord does.
const RenderDevice* D3D7GetDeviceRecord() {
    return &kDeviceRecord;
}

Surface* D3D7RasterGetTextureSurface(const Raster* raster) {
    return SurfaceOf(raster);
}

} // namespace engine
