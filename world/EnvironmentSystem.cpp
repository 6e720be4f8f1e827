#include "world/EnvironmentSystem.h"

#include "engine/core/camera/Camera.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "platform/debug/DebugOutput.h"
#include "util/2d/EnvironmentDevice.h"

bool InitEnvironmentSystem(engine::Camera* camera) {
    platform::debug::DebugOutput(
        "------------------------------------------\nInitEnvironmentSystem() - Starting up system!\n");
    // The device exists only inside a camera update.
    if (engine::CameraBeginUpdate(camera) == nullptr) {
        return false;
    }
    platform::d3d::Device* device = engine::D3D7GetDevice();
    engine::CameraEndUpdate(camera);
    if (device == nullptr) {
        platform::debug::DebugOutput("InitEnvironmentSystem(): Failed to get Direct 3d Device!\n");
        return false;
    }
    environmentDevice = device;
    return true;
}

bool ShutdownEnvironmentSystem() {
    environmentDevice = nullptr;
    return true;
}
