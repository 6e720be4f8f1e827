/*
 * Holds the single driver state and answers questions about the selected mode and device from it.
 */
#include "engine/core/device/driver/D3D7Driver.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/EngineError.h"

namespace engine {
namespace {

D3D7Driver FreshDriver() {
    D3D7Driver driver{};
    driver.selectedMode = -1;
    driver.rasterExtensionOffset = -1;
    driver.cameraExtensionOffset = -1;
    driver.thresholds = InitialKeyThresholds();
    return driver;
}

} // namespace

// The state is built on the first call, so its starting values are in place whichever caller comes
// first.
D3D7Driver& Driver() {
    static D3D7Driver driver = FreshDriver();
    return driver;
}

bool DriverIsFullScreen() {
    // Without a selected mode the answer is false, so callers then take the windowed path.
    const VideoModeInfo* mode = Driver().selectedModeInfo;
    return mode != nullptr && (mode->flags & VideoModeExclusive) != 0;
}

bool DriverIsSoftwareRasteriser() {
    const DisplayDriverEntry* entry = Driver().selectedEntry;
    return entry != nullptr && entry->deviceDesc.deviceId == platform::d3d::DeviceIds::Rgb;
}

void RaiseDeviceError(const char* message) {
    ErrorSet({static_cast<std::int32_t>(CoreModuleDevice), ErrorMakeCode(ErrorDevice, message)});
}

} // namespace engine
