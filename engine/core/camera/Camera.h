#pragma once

#include "engine/core/frame/Frame.h"
#include "engine/core/image/Image.h"
#include "engine/core/math/BBox.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/plugin/PluginRegistry.h"
#include "engine/core/raster/Raster.h"

#include <cstdint>

namespace engine {

enum CameraProjection : std::int32_t {
    CameraPerspective = 1,
    CameraParallel = 2,
};

enum FrustumTestResult : std::int32_t {
    FrustumOutside = 0,
    FrustumCrossing = 1,
    FrustumInside = 2,
};

// A side of the view volume. The sign bytes are 1 where the normal's component is not negative, so that a box
// test picks the corner farthest along the normal without looking at the signs again.
struct FrustumPlane {
    Vector3 normal; // unit length, pointing out of the volume
    float distance; // normal . any point of the plane
    std::uint8_t positiveX;
    std::uint8_t positiveY;
    std::uint8_t positiveZ;
    std::uint8_t reserved;
};

struct FrustumSphere {
    Vector3 centre;
    float radius;
};

struct Camera;
using CameraCallback = Camera* (*)(Camera* camera);

constexpr std::int32_t kFrustumPlaneCount = 6;  // far, near, then the sides
constexpr std::int32_t kFrustumCornerCount = 8; // near 0 to 3, then far 4 to 7

// A camera looks along the at vector of its frame's world matrix. Everything after the z shift is derived from
// the other fields and the frame by the sync callback, at the synchronisation that follows a change. The
// plugins' blocks follow the record.
struct Camera {
    FramedObject object; // type 4; its sync callback rebuilds the derived data
    std::int32_t projection;
    CameraCallback beginUpdate;
    CameraCallback endUpdate;
    Matrix viewMatrix; // world space onto the view window: x / z and y / z run from 0 to 1 across it
    Raster* frameBuffer;
    Raster* zBuffer;
    Vector2 viewWindow; // half the visible width and height at unit distance
    Vector2 recipViewWindow;
    Vector2 viewOffset;
    float nearPlane;
    float farPlane;
    float fogPlane;
    float zScale; // screen z = z scale x (1 / z) + z shift in perspective, z scale x z + z shift in parallel
    float zShift;
    std::int32_t reserved;
    FrustumPlane frustumPlanes[kFrustumPlaneCount];
    BBox frustumBoundBox;
    Vector3 frustumCorners[kFrustumCornerCount];
};

// Null when the engine is not started, memory runs out or a plugin constructor fails.
Camera* CameraCreate();
// Leaves the camera's frame and rasters alone.
std::int32_t CameraDestroy(Camera* camera);
// On the same frame, sharing the rasters.
Camera* CameraClone(const Camera* camera);

// The setters mark the camera's frame dirty: the derived data follows at the next synchronisation.
Camera* CameraSetViewWindow(Camera* camera, const Vector2* window);
Camera* CameraSetViewOffset(Camera* camera, const Vector2* offset);
Camera* CameraSetNearClipPlane(Camera* camera, float distance);
Camera* CameraSetFarClipPlane(Camera* camera, float distance);
// Null with ErrorInvalidMode for a value other than CameraPerspective and CameraParallel.
Camera* CameraSetProjection(Camera* camera, std::int32_t projection);

// CameraClear's mode bits.
enum CameraClearMode : std::int32_t {
    CameraClearImage = 0x1,
    CameraClearZ = 0x2,
};

// Clears the camera's frame-buffer raster to `color` and (or) its z-buffer through the device; null when the device
// fails.
Camera* CameraClear(Camera* camera, const Rgba* color, std::int32_t clearMode);
// Presents the frame-buffer raster in the window (null: the device's own) and starts the resource arena's next
// frame; RasterShowWaitVerticalBlank in `flags` waits for the vertical blank. Null when the device fails.
Camera* CameraShowRaster(Camera* camera, void* window, std::int32_t flags);

// Through the camera's own callbacks. The default begin makes the camera current, synchronises the dirty frames
// and begins the frame on the device; the default end ends it and clears the current camera. A device failure
// gives null and leaves the camera current.
Camera* CameraBeginUpdate(Camera* camera);
Camera* CameraEndUpdate(Camera* camera);

FrustumTestResult CameraFrustumTestSphere(const Camera* camera, const FrustumSphere* sphere);

std::int32_t CameraRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                  PluginDestructor destructor, PluginCopy copy);
std::int32_t CameraGetPluginOffset(std::uint32_t pluginId);
std::int32_t CameraValidatePlugins();

// The camera module: its free list lives from engine start to engine stop.
bool CameraModuleAttach();

} // namespace engine
