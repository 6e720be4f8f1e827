/*
 * Builds an engine camera out of a frame and one or two raster pairs, and passes the shell's
 * operations on to it. The camera is given the views alone; the parents stay in the members, which
 * SetViewWindow needs to cut the views anew and Destroy needs to release them. Create has to
 * succeed before the other operations have an effect. A frame is drawn by Clear, then BeginUpdate,
 * the drawing and EndUpdate, and ShowRaster last.
 */
#include "shell/MainCamera.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/image/Image.h"
#include "engine/core/raster/Raster.h"
#include "shell/Step.h"
#include "shell/console/Console.h"

#include <initializer_list>

namespace shell {
namespace {

constexpr std::int32_t kScreenDepth = 0;
constexpr int kAlphaShift = 24;
constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;

// Takes half-made pairs as well, since each pointer is tested by itself. The view goes before the
// parent whose surface it shows, a raster that is its own parent is destroyed once, and the reset
// makes a second call do nothing.
void DestroyViewRaster(MainCamera::ViewRaster& raster) {
    if (raster.view != nullptr) {
        engine::RasterDestroy(raster.view);
    }
    if (raster.parent != nullptr && raster.parent != raster.view) {
        engine::RasterDestroy(raster.parent);
    }
    raster = {};
}

// A raster without a surface of its own showing the whole of a new `width` x `height` raster of `type`: the shape
// the view window re-cuts. Null, leaving nothing behind, when either cannot be made.
MainCamera::ViewRaster MakeViewRaster(std::int32_t width, std::int32_t height, std::int32_t type) {
    MainCamera::ViewRaster made{engine::RasterCreate(0, 0, kScreenDepth, type),
                                engine::RasterCreate(width, height, kScreenDepth, type)};
    const engine::EngineRect whole{0, 0, width, height};
    // The sub-raster call comes last in the condition, so it runs only when both rasters exist. On
    // failure the pair returned is empty, and callers need to test `view` alone.
    if (made.view == nullptr || made.parent == nullptr ||
        engine::RasterSubRaster(made.view, made.parent, &whole) == nullptr) {
        DestroyViewRaster(made);
    }
    return made;
}

} // namespace

// All or nothing: a repeated call first releases the earlier camera, and any part that cannot be
// made releases the rest. Destroy is virtual, so an override in a derived class runs at both
// places.
bool MainCamera::Create(std::int32_t width, std::int32_t height, bool withDepth) {
    Destroy();
    camera_ = engine::CameraCreate();
    frame_ = engine::FrameCreate();
    frameBuffer_ = MakeViewRaster(width, height, engine::RasterTypeCamera);
    if (withDepth) {
        zBuffer_ = MakeViewRaster(width, height, engine::RasterTypeZBuffer);
    }
    // A null z-buffer is a failure only when one was asked for; otherwise the camera is given a
    // null z-buffer below.
    if (camera_ == nullptr || frame_ == nullptr || frameBuffer_.view == nullptr ||
        (withDepth && zBuffer_.view == nullptr)) {
        Destroy();
        return false;
    }
    engine::ObjectSetFrame(&camera_->object, frame_);
    camera_->frameBuffer = frameBuffer_.view;
    camera_->zBuffer = zBuffer_.view;
    return true;
}

// The camera goes first because it refers to the rasters and the frame released after it. Cleared
// pointers make repeated calls harmless, which Create relies on.
void MainCamera::Destroy() {
    if (camera_ != nullptr) {
        engine::CameraDestroy(camera_);
        camera_ = nullptr;
    }
    DestroyViewRaster(frameBuffer_);
    DestroyViewRaster(zBuffer_);
    if (frame_ != nullptr) {
        engine::FrameDestroy(frame_);
        frame_ = nullptr;
    }
}

// With `viewWidth` 1, an 800 x 600 window gives 1 x 0.75 and a 600 x 800 window gives 0.75 x 1:
// the longer side gets `viewWidth`. `aspect` decides the height in full screen only, where 4:3
// also gives 0.75.
void MainCamera::SetViewWindow(std::int32_t width, std::int32_t height, float viewWidth, float aspect) {
    if (camera_ == nullptr || width <= 0 || height <= 0) {
        return;
    }
    engine::VideoModeInfo mode{};
    const std::int32_t current = engine::EngineGetCurrentVideoMode();
    // Without a current mode, or when its description cannot be had, the camera is treated as
    // being in a window.
    const bool fullScreen = current >= 0 && engine::EngineGetVideoModeInfo(&mode, current) != nullptr &&
                            (mode.flags & engine::VideoModeExclusive) != 0;
    const float across = static_cast<float>(width);
    const float down = static_cast<float>(height);
    engine::Vector2 window{viewWidth, viewWidth / aspect};
    if (!fullScreen) {
        window = width > height ? engine::Vector2{viewWidth, viewWidth * down / across}
                                : engine::Vector2{viewWidth * across / down, viewWidth};
    }
    const engine::EngineRect rectangle{0, 0, width, height};
    // The loop runs over copies of the pairs, but their pointers lead to the same rasters, so the
    // views held by the camera change in place and need not be set again. The z-buffer's view is
    // null when the camera was created without depth.
    for (const ViewRaster& raster : {frameBuffer_, zBuffer_}) {
        if (raster.view != nullptr) {
            engine::RasterSubRaster(raster.view, raster.parent, &rectangle);
        }
    }
    engine::CameraSetViewWindow(camera_, &window);
}

void MainCamera::SetFarClipPlane(float distance) {
    if (camera_ != nullptr) {
        engine::CameraSetFarClipPlane(camera_, distance);
    }
}

void MainCamera::SetNearClipPlane(float distance) {
    if (camera_ != nullptr) {
        engine::CameraSetNearClipPlane(camera_, distance);
    }
}

bool MainCamera::Clear(std::uint32_t argb) {
    if (camera_ == nullptr) {
        return false;
    }
    // The casts keep the low eight bits of each shifted value: 0xFF4060A0 becomes red 0x40, green
    // 0x60, blue 0xA0 and alpha 0xFF.
    const engine::Rgba colour{static_cast<std::uint8_t>(argb >> kRedShift),
                              static_cast<std::uint8_t>(argb >> kGreenShift), static_cast<std::uint8_t>(argb),
                              static_cast<std::uint8_t>(argb >> kAlphaShift)};
    return engine::CameraClear(camera_, &colour, engine::CameraClearImage | engine::CameraClearZ) != nullptr;
}

bool MainCamera::BeginUpdate() {
    return camera_ != nullptr && engine::CameraBeginUpdate(camera_) != nullptr;
}

bool MainCamera::EndUpdate() {
    return camera_ != nullptr && engine::CameraEndUpdate(camera_) != nullptr;
}

bool MainCamera::DrawConsole() {
    if (camera_ == nullptr || engine::RasterPushContext(camera_->frameBuffer) == nullptr) {
        return false;
    }
    // The qualification is needed: a plain DrawConsole() would find this member and call itself
    // without end. The context pushed above has to be popped after the drawing; a failed push
    // returns before the pop.
    shell::DrawConsole();
    engine::RasterPopContext();
    return true;
}

// True means that a camera exists, not that a line was drawn: ShowFPS may print nothing, and its
// text is dropped here.
bool MainCamera::DrawFPS() {
    if (camera_ == nullptr) {
        return false;
    }
    ShowFPS();
    return true;
}

bool MainCamera::ShowRaster(void* window, std::int32_t flags) {
    return camera_ != nullptr && engine::CameraShowRaster(camera_, window, flags) != nullptr;
}

engine::Vector3 MainCamera::GetPosition() const {
    return frame_ != nullptr ? frame_->modelling.position : engine::Vector3{};
}

engine::Matrix MainCamera::GetMatrix() const {
    return frame_ != nullptr ? frame_->modelling : engine::kMatrixIdentity;
}

void MainCamera::SetMatrix(const engine::Matrix& matrix) {
    if (frame_ != nullptr) {
        // Replace overwrites the frame's matrix instead of combining the new one with it.
        engine::FrameTransform(frame_, &matrix, engine::MatrixCombineReplace);
    }
}

MainCamera& TheCamera() {
    // The shell alone has a camera of its own, which nobody steers.
    static MainCamera shellCamera;
    // Looked up on every call, so an installed camera takes over from the next call on; a
    // reference kept from before would still lead to the shell's own.
    MainCamera* battleCamera = mainCamera.Get();
    return battleCamera != nullptr ? *battleCamera : shellCamera;
}

} // namespace shell
