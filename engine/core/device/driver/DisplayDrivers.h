#pragma once

#include "engine/core/device/driver/D3D7Driver.h"

namespace engine {

// Lists the display adapters that have a 3D device (at most 10), selects the last one listed, so that a second
// adapter wins over the primary one, and builds its video modes. False when none is left.
bool OpenDisplayDrivers(D3D7Driver& driver, platform::window::GlWindow* window);

// Selects a listed adapter and rebuilds the video modes for it; false while the device is started, and, with the
// device error, for an index that names none.
bool SelectDisplayDriver(D3D7Driver& driver, std::int32_t index);

} // namespace engine
