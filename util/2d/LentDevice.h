#pragma once

namespace platform::d3d {
class Device;
}

namespace QN_Util {

// The engine's Direct3D device, which the environment system lends the 2D layer while the device runs: from its
// start until before it stops or changes its video mode. Everything the 2D layer made on it lets go of it when it
// goes back, and is made again on its first use after the next device was lent. The 2D layer reaches the device only
// through here and keeps no copy of it.

// Null while no device is lent.
platform::d3d::Device* LentDevice();
// One device at a time: lending while another is lent is a mistake in the program, which stops a test build; the
// game gets false, changing nothing.
bool LendDevice(platform::d3d::Device& device);
// Every font, texture and film releases its device objects first. False, changing nothing, when `device` is not the
// one lent.
bool TakeBackDevice(platform::d3d::Device& device);

} // namespace QN_Util
