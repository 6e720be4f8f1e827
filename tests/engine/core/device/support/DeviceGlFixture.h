#pragma once

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "platform/d3d/DeviceProfile.h"
#include "platform/ddraw/AdapterProfile.h"
#include "platform/window/GlWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace enginetest {

// The engine on the Direct3D 7 driver in a real 1024x768 window, with the adapter and device profiles a test
// gives; initialised before each test and terminated after it, whatever state it was left in.
class DeviceGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window_ = platform::window::GlWindow::Create("TAVO", 1024, 768, platform::window::WindowMode::Windowed, error);
        ASSERT_NE(window_, nullptr) << error;
        handle_ = window_.get();
        engine::EngineSetDevice(engine::D3D7GetDeviceRecord());
        ASSERT_EQ(engine::EngineInit(nullptr, 0), 1);
        PendingError();
    }

    void TearDown() override {
        engine::EngineStop();
        engine::EngineClose();
        engine::EngineTerm();
        engine::EngineSetDevice(nullptr);
        PendingError();
        window_.reset();
    }

    std::int32_t Open() { return engine::EngineOpen(&handle_); }

    // The index of the first exclusive mode of that size, as the game picks its screen; -1 when there is none.
    static std::int32_t FirstExclusiveMode(std::int32_t width, std::int32_t height) {
        for (std::int32_t i = 0; i < engine::EngineGetNumVideoModes(); ++i) {
            engine::VideoModeInfo mode{};
            engine::EngineGetVideoModeInfo(&mode, i);
            if (mode.width == width && mode.height == height && (mode.flags & engine::VideoModeExclusive) != 0) {
                return i;
            }
        }
        return -1;
    }

    // Opens, selects the first exclusive 1024x768 mode and starts.
    bool StartFullScreen() {
        return Open() == 1 && engine::EngineSetVideoMode(FirstExclusiveMode(1024, 768)) == 1 &&
               engine::EngineStart() == 1;
    }

    static std::int32_t PendingError() {
        engine::EngineError error{};
        return engine::ErrorGet(error).code;
    }

    std::unique_ptr<platform::window::GlWindow> window_;
    platform::window::GlWindow* handle_ = nullptr;
};

} // namespace enginetest
