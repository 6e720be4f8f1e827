#pragma once

namespace engine {
struct Camera;
}

namespace platform::d3d {
class Device;
}

// The battlefield's environment, as far as it stands so far: it keeps the engine's Direct3D device for the
// program's own drawing and lends it to the 2D layer, so it starts before the first 2D texture is made. It is the one
// owner of that device outside the engine: it takes the device when it starts and whenever the engine's device has
// started again, and gives it back before the engine's device stops or changes its video mode.

// Takes the device inside an update of the main camera; false when the update cannot begin or gives no device.
bool InitEnvironmentSystem(engine::Camera* camera);
// Gives the device back; always true.
bool ShutdownEnvironmentSystem();

// Before the engine's device stops, for a restart or a change of video mode: the 2D layer gives the device back (its
// textures and fonts release what they made on it) and the environment lets go of it.
void EnvironmentBeforeDeviceStop();
// Once the engine's device has started again: takes the new device as InitEnvironmentSystem does, and lends it to the
// 2D layer, whose textures and fonts are made again on their first use.
bool EnvironmentAfterDeviceStart(engine::Camera* camera);

// The device the environment keeps; null before it starts, between a device's stop and the next start, and after
// its shutdown.
platform::d3d::Device* EnvironmentDevice();
