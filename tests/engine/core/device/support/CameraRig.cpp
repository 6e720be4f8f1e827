/*
 * Brings the engine up on the Direct3D 7 driver around a window and one camera, and takes it down
 * in the opposite order. Start does the part done once and hands over to StartDevice, which needs
 * an open engine; Stop likewise goes through StopDevice before it closes the engine. What is made
 * is kept in members, so a start that fails halfway can still be cleaned up. Between the two,
 * Begin and End bracket the drawing and Pixels reads the frame buffer back.
 */
#include "tests/engine/core/device/support/CameraRig.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "platform/ddraw/PixelLayout.h"
#include "tests/platform/ddraw/DdrawTestSupport.h"

#include <string>

namespace enginetest {
namespace {

using namespace engine;

// The first video mode is the desktop's, shared with other windows.
constexpr std::int32_t kDesktopMode = 0;

// Gives -1 when no mode fits; StartDevice hands that to EngineSetVideoMode unchecked.
std::int32_t FirstExclusiveMode(std::int32_t width, std::int32_t height) {
    for (std::int32_t i = 0; i < EngineGetNumVideoModes(); ++i) {
        VideoModeInfo mode{};
        EngineGetVideoModeInfo(&mode, i);
        if (mode.width == width && mode.height == height && (mode.flags & VideoModeExclusive) != 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

bool CameraRig::Start(Mode mode, std::int32_t initFlags, bool (*attach)()) {
    std::string error;
    window_ = platform::window::GlWindow::Create("TAVO", 1024, 768, platform::window::WindowMode::Windowed, error);
    if (!window_) {
        return false;
    }
    handle_ = window_.get();
    EngineSetDevice(D3D7GetDeviceRecord());
    // The order matters: plugins are attached only once EngineInit has succeeded, and the engine
    // is opened only after that.
    if (EngineInit(nullptr, initFlags) == 0 || (attach != nullptr && !attach()) || EngineOpen(&handle_) == 0) {
        return false;
    }
    return StartDevice(mode);
}

bool CameraRig::StartDevice(Mode mode) {
    const std::int32_t videoMode = mode == Mode::FullScreen ? FirstExclusiveMode(1024, 768) : kDesktopMode;
    if (EngineSetVideoMode(videoMode) == 0 || EngineStart() == 0) {
        return false;
    }
    camera_ = CameraCreate();
    frame_ = FrameCreate();
    frameBuffer_ = RasterCreate(1024, 768, 0, RasterTypeCamera);
    zBuffer_ = RasterCreate(1024, 768, 0, RasterTypeZBuffer);
    // Checked together, so some may be set and others null here; StopDevice tests each one.
    if (camera_ == nullptr || frame_ == nullptr || frameBuffer_ == nullptr || zBuffer_ == nullptr) {
        return false;
    }
    ObjectSetFrame(&camera_->object, frame_);
    camera_->frameBuffer = frameBuffer_;
    camera_->zBuffer = zBuffer_;
    CameraSetNearClipPlane(camera_, 0.5f);
    CameraSetFarClipPlane(camera_, 1200.0f);
    return true;
}

// Clearing the pointer lets a test destroy the camera early and StopDevice still call this.
void CameraRig::DestroyCamera() {
    if (camera_ != nullptr) {
        CameraDestroy(camera_);
        camera_ = nullptr;
    }
}

// The camera goes first because it refers to the frame and both rasters.
void CameraRig::StopDevice() {
    DestroyCamera();
    for (Raster** raster : {&frameBuffer_, &zBuffer_}) {
        if (*raster != nullptr) {
            RasterDestroy(*raster);
            *raster = nullptr;
        }
    }
    if (frame_ != nullptr) {
        FrameDestroy(frame_);
        frame_ = nullptr;
    }
    EngineStop();
}

void CameraRig::Stop() {
    StopDevice();
    EngineClose();
    EngineTerm();
    EngineSetDevice(nullptr);
    EngineError error{};
    ErrorGet(error);
    // The window goes last, since the engine was opened on it.
    window_.reset();
}

bool CameraRig::Begin(std::uint32_t argb) {
    // The casts keep the low byte of each shift: 0x80FF4020 gives red 0xFF, green 0x40, blue 0x20
    // and alpha 0x80.
    const Rgba color{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                     static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    return CameraClear(camera_, &color, CameraClearImage | CameraClearZ) != nullptr &&
           CameraBeginUpdate(camera_) != nullptr;
}

bool CameraRig::End() {
    return CameraEndUpdate(camera_) != nullptr;
}

platform::d3d::Device& CameraRig::Device() const {
    return *D3D7GetDevice();
}

std::vector<std::uint32_t> CameraRig::Pixels() const {
    std::vector<std::uint32_t> pixels = platform::ddraw::testing::ReadAll(*D3D7RasterGetTextureSurface(frameBuffer_));
    for (std::uint32_t& pixel : pixels) {
        // Drops the top byte, so 0xFF102030 compares as 0x00102030.
        pixel &= 0x00FFFFFF;
    }
    return pixels;
}

} // namespace enginetest
