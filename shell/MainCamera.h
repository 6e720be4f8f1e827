#pragma once

#include "engine/core/camera/Camera.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/math/Matrix.h"

#include <cstdint>

namespace shell {

// The program's one camera as the camera controller keeps it: an engine camera on its own frame with a frame-buffer
// raster of the window's size and, when asked, a z-buffer. Every operation on a camera that does not exist fails
// or does nothing.
class MainCamera {
public:
    bool Create(std::int32_t width, std::int32_t height, bool withDepth);
    bool IsCreated() const { return camera_ != nullptr; }
    void Destroy();

    // The view window from the rectangle's size: `viewWidth` across at unit distance, `aspect` width to height.
    void SetViewWindow(std::int32_t width, std::int32_t height, float viewWidth, float aspect);
    void SetFarClipPlane(float distance);
    void SetNearClipPlane(float distance);

    // To `argb`, image and depth.
    bool Clear(std::uint32_t argb);
    bool BeginUpdate();
    void EndUpdate();
    void ShowRaster(void* window, std::int32_t flags);

    engine::Camera* GetEngineCamera() const { return camera_; }
    engine::Vector3 GetPosition() const;
    // The frame's modelling matrix, and replacing it.
    engine::Matrix GetMatrix() const;
    void SetMatrix(const engine::Matrix& matrix);

private:
    engine::Camera* camera_ = nullptr;
    engine::EngineFrame* frame_ = nullptr;
    engine::Raster* frameBuffer_ = nullptr;
    engine::Raster* zBuffer_ = nullptr;
};

inline MainCamera TheCamera;

} // namespace shell
