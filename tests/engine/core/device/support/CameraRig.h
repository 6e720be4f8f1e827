#pragma once

#include "engine/core/camera/Camera.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/raster/Raster.h"
#include "platform/d3d/Device.h"
#include "platform/window/GlWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace enginetest {

// The engine on the Direct3D 7 driver in a real 1024x768 window, started full screen (the first exclusive 1024x768
// mode) or in the window (the desktop mode), with one camera as the game makes it: on a frame at the origin looking
// along +z, with a camera raster and a z-buffer raster of the screen's size, near clip 0.5, far clip 1200.
class CameraRig {
public:
    enum class Mode { FullScreen, Windowed };

    // False at the first step that fails; Stop cleans up whatever was made. `initFlags` go to EngineInit; `attach`
    // (when given) attaches plugins between EngineInit and EngineOpen.
    bool Start(Mode mode, std::int32_t initFlags = 0, bool (*attach)() = nullptr);
    void Stop();
    // The engine's device stopped and started again on the open engine, in `mode`: the camera, its frame and its
    // rasters go before the stop and are made anew after the start, since core objects live only while the engine is
    // started. False at the first step of the start that fails.
    void StopDevice();
    bool StartDevice(Mode mode);
    // For tests that see what becomes of the camera's context when it goes.
    void DestroyCamera();

    engine::Camera* Camera() const { return camera_; }
    engine::EngineFrame* Frame() const { return frame_; }
    engine::Raster* FrameBuffer() const { return frameBuffer_; }
    engine::Raster* ZBuffer() const { return zBuffer_; }
    platform::window::GlWindow* Window() const { return window_.get(); }

    // Clears to `argb` with z 1, then begins the camera's update.
    bool Begin(std::uint32_t argb = 0xFF000000);
    bool End();
    // The device of the current update.
    platform::d3d::Device& Device() const;
    // The frame buffer's pixels as 0x00RRGGBB, row by row.
    std::vector<std::uint32_t> Pixels() const;

private:
    std::unique_ptr<platform::window::GlWindow> window_;
    platform::window::GlWindow* handle_ = nullptr;
    engine::Camera* camera_ = nullptr;
    engine::EngineFrame* frame_ = nullptr;
    engine::Raster* frameBuffer_ = nullptr;
    engine::Raster* zBuffer_ = nullptr;
};

// The pixel at (x, y) of a 1024-wide frame.
inline std::uint32_t PixelAt(const std::vector<std::uint32_t>& pixels, std::int32_t x, std::int32_t y) {
    return pixels[static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)];
}

} // namespace enginetest
