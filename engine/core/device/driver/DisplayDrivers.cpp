/*
 * Builds the table of usable display adapters and keeps one of them selected. Each adapter found
 * is opened briefly, given a 3D device through ChooseDevice and measured for memory; those that
 * fail a step are passed over. Selecting an entry also rebuilds the video modes, since they depend
 * on the bit depths its device can render.
 */
#include "engine/core/device/driver/DisplayDrivers.h"

#include "engine/core/device/driver/DeviceChoice.h"
#include "engine/core/device/driver/VideoModes.h"

#include <cstdio>

namespace engine {
namespace {

using namespace platform::ddraw;

// The memory the screen's surfaces may take, when the adapter does not say.
constexpr std::uint32_t kAssumedVideoMemory = 16u << 20;

// When the query fails, the assumed 16 MiB (16 shifted left by 20, or 16777216 bytes) stands in.
std::uint32_t VideoMemoryOf(const DirectDraw& directDraw) {
    SurfaceCaps caps;
    caps.caps = SurfaceCap::LocalVideoMemory | SurfaceCap::VideoMemory | SurfaceCap::Device3D | SurfaceCap::Primary;
    std::uint32_t total = 0;
    return Succeeded(directDraw.GetAvailableVidMem(caps, &total, nullptr)) ? total : kAssumedVideoMemory;
}

void Name(DisplayDriverEntry& entry, const std::string& description, const std::string& driverName) {
    if (driverName.empty()) {
        // Text too long for the 80 bytes is cut to 79 characters and still ends in a zero.
        std::snprintf(entry.name, sizeof entry.name, "%s", description.c_str());
    } else {
        std::snprintf(entry.name, sizeof entry.name, "%s (%s)", description.c_str(), driverName.c_str());
    }
}

bool Describe(DisplayDriverEntry& entry, const AdapterId* adapter) {
    Ref<DirectDraw> directDraw;
    if (Failed(DirectDraw::Create(adapter, directDraw)) || !ChooseDevice(*directDraw, entry)) {
        return false;
    }
    DriverCaps hardware;
    DriverCaps emulation;
    // An adapter that cannot report its capabilities is left out of the list.
    if (Failed(directDraw->GetCaps(&hardware, &emulation))) {
        return false;
    }
    entry.videoMemory = VideoMemoryOf(*directDraw);
    return true;
}

} // namespace

bool OpenDisplayDrivers(D3D7Driver& driver, platform::window::GlWindow* window) {
    driver.window = window;
    driver.driverCount = 0;
    const Result listed =
        EnumerateAdapters([&](const AdapterId* adapter, const std::string& description, const std::string& name) {
            // A full table ignores further adapters but lets the enumeration finish normally, so
            // it still counts as a success.
            if (driver.driverCount == kMaxDisplayDrivers) {
                return true;
            }
            DisplayDriverEntry& entry = driver.drivers[driver.driverCount];
            // Wipes what a rejected adapter may have left, because the count grows only on success
            // and the next one reuses the slot.
            entry = {};
            if (!Describe(entry, adapter)) {
                return true;
            }
            if (adapter != nullptr) {
                entry.identifier = *adapter;
                // Points into the entry itself, so an entry copied elsewhere would still refer to
                // the identifier in this table. The primary adapter keeps the null set above.
                entry.identifierPointer = &entry.identifier;
            }
            Name(entry, description, name);
            ++driver.driverCount;
            return true;
        });
    if (Failed(listed) || driver.driverCount == 0) {
        return false;
    }
    return SelectDisplayDriver(driver, driver.driverCount - 1);
}

bool SelectDisplayDriver(D3D7Driver& driver, std::int32_t index) {
    // The started device keeps its adapter and mode until it stops.
    if (driver.directDraw != nullptr) {
        // Nothing has been changed yet at this point, so the running device's selection stays
        // intact.
        return false;
    }
    if (index < 0 || index >= driver.driverCount) {
        RaiseDeviceError("Invalid Subsystem number");
        return false;
    }
    driver.selectedDriver = index;
    driver.selectedEntry = &driver.drivers[index];
    // Must follow the selection, as the depths come from the newly selected entry.
    BuildVideoModes(driver, driver.selectedEntry->deviceDesc.renderBitDepths);
    return true;
}

} // namespace engine
