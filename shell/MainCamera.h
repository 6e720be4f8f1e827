#pragma once

#include "engine/core/camera/Camera.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/math/Matrix.h"
#include "util/Installed.h"

#include <cstdint>

namespace engine {
struct EngineWorld;
}

namespace shell {

// The program's one camera as the shell drives it: an engine camera on its own frame with a frame-buffer raster of
// the window's size and, when asked, a z-buffer. The battle view's camera controller extends it and the program
// installs that; without it (the shell alone) this class is the camera, which nobody steers. Every operation
// on a camera that does not exist fails or does nothing.
class MainCamera {
public:
    // A raster showing a rectangle of its parent, which has the surface.
    struct ViewRaster {
        engine::Raster* view = nullptr;
        engine::Raster* parent = nullptr;
    };

    MainCamera() = default;
    MainCamera(const MainCamera&) = delete;
    MainCamera& operator=(const MainCamera&) = delete;
    // The engine objects belong to the engine's lifetime: the shell destroys them before the engine stops.
    virtual ~MainCamera() = default;

    virtual bool Create(std::int32_t width, std::int32_t height, bool withDepth);
    bool IsCreated() const { return camera_ != nullptr; }
    virtual void Destroy();

    // The view window `viewWidth` across at unit distance: full screen by `aspect` (width to height), in a window
    // by the shape of the `width` x `height` rectangle.
    void SetViewWindow(std::int32_t width, std::int32_t height, float viewWidth, float aspect);
    void SetFarClipPlane(float distance);
    void SetNearClipPlane(float distance);

    // To `argb`, image and depth.
    bool Clear(std::uint32_t argb);
    bool BeginUpdate();
    bool EndUpdate();
    // The developer console over the frame buffer; false when the frame buffer cannot take the drawing.
    bool DrawConsole();
    // The frame-rate line onto the frame buffer.
    bool DrawFPS();
    bool ShowRaster(void* window, std::int32_t flags);

    engine::Camera* GetEngineCamera() const { return camera_; }
    // The eye point.
    virtual engine::Vector3 GetPosition() const;
    // The battle camera keeps the world it renders; this class renders whatever world holds its engine camera.
    virtual void SetWorld(engine::EngineWorld* /*world*/) {}
    // The frame's modelling matrix, and replacing it.
    engine::Matrix GetMatrix() const;
    void SetMatrix(const engine::Matrix& matrix);

private:
    engine::Camera* camera_ = nullptr;
    engine::EngineFrame* frame_ = nullptr;
    ViewRaster frameBuffer_;
    ViewRaster zBuffer_;
};

inline QN_Util::Installed<MainCamera> mainCamera;

// The installed battle camera, or the shell's own.
MainCamera& TheCamera();

} // namespace shell
