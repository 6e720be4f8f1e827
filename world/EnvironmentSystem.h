#pragma once

namespace engine {
struct Camera;
}

// The battlefield's environment, as far as it stands so far: it keeps the engine's Direct3D device for the
// program's own drawing (the 2D layer takes it from there), so it starts before the first 2D texture is made.

// Takes the device inside an update of the main camera; false when the update cannot begin or gives no device.
bool InitEnvironmentSystem(engine::Camera* camera);
bool ShutdownEnvironmentSystem();
