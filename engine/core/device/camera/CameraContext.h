#pragma once

#include "engine/core/camera/Camera.h"
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/rasters/RasterExtension.h"

namespace engine {

// The driver's block in every camera: in a window, the camera's own render context. Cameras whose frame-buffer
// rasters share one surface form a ring and share its context; the raster's extension names one of them.
struct CameraExtension {
    RenderContext context;
    CameraExtension* ring;  // the next camera of the ring; itself when alone
    RasterExtension* owner; // of the frame-buffer raster the context was made for
};

CameraExtension* CameraExtensionOf(const Camera* camera);
// Registers the block with the camera type; false when the registration is refused.
bool RegisterCameraExtension();

// Makes the camera's frame-buffer raster the device's target, with the raster's rectangle as the viewport: in full
// screen through the global context, in a window through the camera's own, rebuilt when its rasters changed. The
// context it used, whether or not the device took the target; null without a frame-buffer surface.
RenderContext* BindCameraContext(Camera* camera);

// A raster that goes leaves the cameras bound to it without an owner.
void ForgetRasterCameras(RasterExtension* extension);
// The devices of windowed cameras, made on first use: they go at device stop.
void ReleaseWindowedDevices();

} // namespace engine
