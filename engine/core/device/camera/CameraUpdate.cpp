// A camera's frame on the device: bind its rasters, wait for the last page flip, begin the scene with the camera's
// view and projection, end it with the deferred primitives drawn, and present the frame.

#include "engine/core/arena/ResourceArena.h"
#include "engine/core/camera/Camera.h"
#include "engine/core/device/camera/CameraContext.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/driver/StandardFunctions.h"
#include "engine/core/device/immediate2d/Immediate2D.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/image/Image.h"
#include "platform/d3d/ClearFlag.h"
#include "platform/d3d/TransformState.h"
#include "platform/window/GlWindow.h"

namespace engine {
namespace {

using namespace platform::ddraw;
using platform::d3d::ClearFlag;
using platform::d3d::Device;
using platform::d3d::TransformState;

constexpr float kViewMatrixTolerance = 1.0f / 256.0f;
// A flip is reported done at once on this platform; the wait is bounded all the same.
constexpr std::int32_t kMaxFlipPolls = 1000;

// Engine rows have three components, so the fourth column becomes 0, 0, 0, 1. This counts on a
// fresh device matrix being all zero, as does the projection below.
platform::d3d::Matrix DeviceMatrix(const Matrix& matrix) {
    platform::d3d::Matrix result;
    const Vector3* rows[] = {&matrix.right, &matrix.up, &matrix.at, &matrix.position};
    for (int row = 0; row < 4; ++row) {
        result.m[row][0] = rows[row]->x;
        result.m[row][1] = rows[row]->y;
        result.m[row][2] = rows[row]->z;
    }
    result.m[3][3] = 1.0f;
    return result;
}

// A lost surface ends the wait once the surfaces are restored and the managed textures evicted. A
// flip still under way is polled again, and after the last poll it counts as done.
void WaitForFlip(D3D7Driver& driver) {
    if (!driver.flipPending) {
        return;
    }
    for (std::int32_t poll = 0; poll < kMaxFlipPolls; ++poll) {
        const Result status = driver.primary->GetFlipStatus(FlipStatusFlag::IsFlipDone);
        if (status == Results::SurfaceLost) {
            driver.directDraw->RestoreAllSurfaces();
            driver.direct3D->EvictManagedTextures();
        }
        if (status == Results::Ok || status == Results::SurfaceLost || status == Results::WrongMode) {
            break;
        }
    }
    driver.flipPending = false;
}

// The view matrix inverts the camera frame's rotation and position; the projection maps the view window onto the
// viewport, and the clip distances onto depths 0 to 1.
void SetCameraTransforms(const Camera* camera, Device& device, Matrix& view) {
    const Matrix& world = *FrameGetWorldMatrix(camera->object.parent);
    const Vector3& r = world.right;
    const Vector3& u = world.up;
    const Vector3& a = world.at;
    const Vector3& p = world.position;
    // The transpose inverts the rotation as long as the axes are orthonormal. An unrotated camera
    // at (0, 0, -5) gets position z 5, which puts the world origin at depth 5.
    view.right = {r.x, u.x, a.x};
    view.up = {r.y, u.y, a.y};
    view.at = {r.z, u.z, a.z};
    view.position = {-Vector3Dot(p, r), -Vector3Dot(p, u), -Vector3Dot(p, a)};
    MatrixClassify(&view, kViewMatrixTolerance);
    device.SetTransform(TransformState::View, DeviceMatrix(view));

    const float w = camera->recipViewWindow.x;
    const float h = camera->recipViewWindow.y;
    const float ox = camera->viewOffset.x;
    const float oy = camera->viewOffset.y;
    const float n = camera->nearPlane;
    const float f = camera->farPlane;
    platform::d3d::Matrix projection;
    // x is negated because the frame's right vector points to screen left, as in BuildViewMatrix.
    // The offset terms in rows 2 and 3 cancel at depth 1.
    projection.m[0][0] = -w;
    projection.m[1][1] = h;
    projection.m[2][0] = ox * w;
    projection.m[2][1] = oy * h;
    projection.m[3][0] = -w * ox;
    projection.m[3][1] = -h * oy;
    if (camera->projection == CameraPerspective) {
        // With n = 1 and f = 5 the factor is 1.25 and the shift -1.25: depth 1 gives 0, and depth
        // 5 gives 5, which the division by w = 5 turns into 1. No margin is kept at the ends,
        // unlike in CameraComputeZRange.
        projection.m[2][2] = f / (f - n);
        projection.m[2][3] = 1.0f;
    } else {
        // Without a division by depth, the same distances give 0.25 and -0.25, so depth 5 becomes
        // 1.
        projection.m[2][2] = 1.0f / (f - n);
        projection.m[3][3] = 1.0f;
    }
    projection.m[3][2] = -projection.m[2][2] * n;
    device.SetTransform(TransformState::Projection, projection);
}

Rect RectOf(const Raster* raster) {
    return {raster->xOffset, raster->yOffset, raster->xOffset + raster->width, raster->yOffset + raster->height};
}

} // namespace

// The camera comes in the second argument, while StdCameraClear takes it in the first. The current
// camera and context are recorded before the checks and stay set on failure. A pending flip is
// waited for before the scene begins, and the transforms need a parent frame.
std::int32_t StdCameraBeginUpdate(void*, void* target, std::int32_t) {
    auto* camera = static_cast<Camera*>(target);
    D3D7Driver& driver = Driver();
    driver.currentCamera = camera;
    RenderContext* context = BindCameraContext(camera);
    driver.currentContext = context;
    WaitForFlip(driver);
    if (context == nullptr || context->device == nullptr || camera->object.parent == nullptr ||
        Failed(driver.primary->IsLost()) || Failed(context->device->BeginScene())) {
        return 0;
    }
    SetCameraTransforms(camera, *context->device, *driver.viewMatrix);
    return 1;
}

std::int32_t StdCameraEndUpdate(void*, void*, std::int32_t) {
    // Deferred primitives need the scene still open and the context still current, so they are
    // drawn first.
    FlushDeferredPrimitives();
    D3D7Driver& driver = Driver();
    driver.currentCamera = nullptr;
    Device* device = D3D7GetDevice();
    if (device == nullptr || Failed(device->EndScene())) {
        return 0;
    }
    // Cleared after EndScene, because D3D7GetDevice finds the device through it; a failure leaves
    // it set.
    driver.currentContext = nullptr;
    return 1;
}

std::int32_t StdCameraClear(void* target, void* color, std::int32_t flags) {
    auto* camera = static_cast<Camera*>(target);
    // Binding happens even when no flag is set, and can change the device's render target.
    const RenderContext* context = BindCameraContext(camera);
    const std::uint32_t clearFlags =
        ((flags & 1) != 0 ? ClearFlag::Target : 0) | ((flags & 2) != 0 ? ClearFlag::ZBuffer : 0);
    if (clearFlags == 0) {
        return 1;
    }
    if (context == nullptr || context->device == nullptr) {
        return 0;
    }
    // Read for a z-only clear too, so a colour is needed whenever a flag is set. Red 0x11, green
    // 0x22, blue 0x33 and alpha 0xFF give 0xFF112233.
    const auto& rgba = *static_cast<const Rgba*>(color);
    const std::uint32_t argb =
        std::uint32_t{rgba.alpha} << 24 | std::uint32_t{rgba.red} << 16 | std::uint32_t{rgba.green} << 8 | rgba.blue;
    // Limits the clear to the raster's rectangle, so the rest of a larger surface is kept.
    const Rect area = RectOf(camera->frameBuffer);
    return Succeeded(context->device->Clear(1, &area, clearFlags, argb, 1.0f, 0)) ? 1 : 0;
}

std::int32_t StdShowRaster(void* target, void* window, std::int32_t flags) {
    const auto* raster = static_cast<const Raster*>(target);
    D3D7Driver& driver = Driver();
    if (driver.primary == nullptr) {
        return 0;
    }
    Result result = Results::Ok;
    if (DriverIsFullScreen()) {
        if (Succeeded(driver.primary->IsLost())) {
            result = driver.primary->Flip(nullptr, (flags & RasterShowWaitVerticalBlank) != 0
                                                       ? FlipFlag::Wait
                                                       : FlipFlag::Wait | FlipFlag::NoVSync);
        }
        // Set even when the primary is lost and no flip took place, so that the next WaitForFlip
        // meets the loss and restores the surfaces.
        driver.flipPending = true;
    } else {
        auto* shownIn = window != nullptr ? static_cast<platform::window::GlWindow*>(window) : driver.window;
        Surface* surface = SurfaceOf(raster);
        if (shownIn == nullptr || surface == nullptr) {
            return 0;
        }
        const Rect source = RectOf(raster);
        const platform::window::PixelPoint origin = shownIn->ClientOrigin();
        // The size equals the source's, so nothing is scaled: a 640 x 480 raster in a window whose
        // client area starts at (200, 150) reaches to (840, 630).
        const Rect destination{origin.x, origin.y, origin.x + raster->width, origin.y + raster->height};
        // Set at each windowed show, as the window can differ between calls.
        if (Failed(driver.clipper->SetHWnd(0, shownIn))) {
            return 0;
        }
        result = driver.primary->Blt(&destination, surface, &source, BltFlag::Wait, nullptr);
    }
    // The frame is dropped but success is returned, so the caller carries on and draws the next
    // one on the restored surfaces.
    if (result == Results::SurfaceLost) {
        driver.directDraw->RestoreAllSurfaces();
        driver.direct3D->EvictManagedTextures();
        ResourcesEmptyArena();
        return 1;
    }
    return Succeeded(result) ? 1 : 0;
}

Device* D3D7GetDevice() {
    const RenderContext* context = Driver().currentContext;
    return context != nullptr ? context->device : nullptr;
}

platform::d3d::Direct3D* D3D7GetDirect3D() {
    return Driver().direct3D.Get();
}

const platform::d3d::DeviceDesc* D3D7GetDeviceCaps() {
    return Driver().direct3D.Get() != nullptr ? &Driver().caps : nullptr;
}

Surface* D3D7GetCameraSurface() {
    const Camera* camera = Driver().currentCamera;
    return camera != nullptr ? SurfaceOf(camera->frameBuffer) : nullptr;
}

// Without a current context the call has no effect, so the matrix has to be set after a camera
// update has begun.
void D3D7SetWorldTransform(const Matrix* matrix) {
    if (Device* device = D3D7GetDevice()) {
        device->SetTransform(TransformState::World,
                             matrix != nullptr ? DeviceMatrix(*matrix) : platform::d3d::Matrix::Identity());
    }
}

void D3D7EvictManagedTextures() {
    if (Driver().direct3D != nullptr) {
        Driver().direct3D->EvictManagedTextures();
    }
}

} // namespace engine
