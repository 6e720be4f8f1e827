#pragma once

#include <cstdint>

namespace engine {

// Takes the screen (in an exclusive mode) or shares the desktop, makes the surfaces and the 3D device and reads
// what it can do; all or nothing: a failure records the device error and releases what was made.
std::int32_t DeviceStart();
std::int32_t DeviceStop();
// Releases what start made and gives the display back.
void ReleaseDeviceInterfaces();

} // namespace engine
