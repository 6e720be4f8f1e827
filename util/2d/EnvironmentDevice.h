#pragma once

namespace platform::d3d {
class Device;
}

// The engine's Direct3D device, which the environment system keeps from its start for the program's own drawing;
// the 2D layer takes it at its first use. Null until the environment system starts.
inline platform::d3d::Device* environmentDevice = nullptr;
