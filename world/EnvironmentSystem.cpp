#include "world/EnvironmentSystem.h"

#include "engine/core/camera/Camera.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "platform/d3d/Device.h"
#include "platform/ddraw/RefCounted.h"
#include "platform/debug/DebugOutput.h"
#include "shell/audio/SoundSystem.h"
#include "util/2d/LentDevice.h"

#include <memory>
#include <string>

namespace {

// The one sound system, from the environment's start to its shut-down.
std::unique_ptr<shell::SoundSystem> soundSystem;

// The environment's device: the one place outside the engine that holds it.
platform::ddraw::Ref<platform::d3d::Device> environmentDevice;

void GiveBackDevice() {
    if (environmentDevice) {
        QN_Util::TakeBackDevice(*environmentDevice);
        environmentDevice.Reset();
    }
}

// `caller` names the function in the failure's line.
bool TakeDevice(engine::Camera* camera, const char* caller) {
    GiveBackDevice();
    // The device exists only inside a camera update.
    if (engine::CameraBeginUpdate(camera) == nullptr) {
        return false;
    }
    platform::d3d::Device* device = engine::D3D7GetDevice();
    engine::CameraEndUpdate(camera);
    if (device == nullptr) {
        platform::debug::DebugOutput(std::string(caller) + "(): Failed to get Direct 3d Device!\n");
        return false;
    }
    environmentDevice = platform::ddraw::Ref<platform::d3d::Device>(device);
    QN_Util::LendDevice(*device);
    return true;
}

} // namespace

bool InitEnvironmentSystem(engine::Camera* camera) {
    platform::debug::DebugOutput(
        "------------------------------------------\nInitEnvironmentSystem() - Starting up system!\n");
    if (!TakeDevice(camera, "InitEnvironmentSystem")) {
        return false;
    }
    if (soundSystem == nullptr) {
        soundSystem = std::make_unique<shell::SoundSystem>();
        shell::TheSoundSystem.Install(*soundSystem);
    }
    return true;
}

bool ShutdownEnvironmentSystem() {
    GiveBackDevice();
    if (soundSystem != nullptr) {
        shell::TheSoundSystem.Remove(*soundSystem);
        soundSystem.reset();
    }
    return true;
}

void EnvironmentBeforeDeviceStop() {
    GiveBackDevice();
}

bool EnvironmentAfterDeviceStart(engine::Camera* camera) {
    return TakeDevice(camera, "EnvironmentAfterDeviceStart");
}

platform::d3d::Device* EnvironmentDevice() {
    return environmentDevice.Get();
}
