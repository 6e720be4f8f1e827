/*
 * Makes cameras from a free list held in the engine instance and keeps their settings, leaving
 * device work to the engine's standard functions. Creating and cloning fill the record, compute
 * the z range and then run the plugin constructors. The setters store a value and mark the parent
 * frame dirty, so the view matrix and frustum wait for the sync callback, while the z scale and
 * shift are recomputed at once where they depend on the value. The module has to be attached and
 * started before a camera can be made.
 */
#include "engine/core/camera/Camera.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/camera/CameraFrustum.h"
#include "engine/core/pipeline/PipelineModule.h"

namespace engine {
namespace {

constexpr std::int32_t kCamerasPerBlock = 4;

struct CameraModule {
    FreeList* cameras;
};

PluginRegistry cameraRegistry = MakePluginRegistry(sizeof(Camera));
// Negative until CameraModuleAttach has registered the module.
std::int32_t moduleOffset = -1;

CameraModule* Module() {
    return static_cast<CameraModule*>(EnginePluginData(moduleOffset));
}

void* ModuleStart(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<CameraModule*>(static_cast<std::byte*>(instance) + offset);
    // The block size is read here once, so a plugin must be registered before this runs to have
    // room behind the record.
    module->cameras = FreeListCreate(cameraRegistry.objectSize, kCamerasPerBlock, alignof(Camera));
    return module->cameras != nullptr ? instance : nullptr;
}

void* ModuleStop(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<CameraModule*>(static_cast<std::byte*>(instance) + offset);
    if (module->cameras != nullptr) {
        FreeListDestroy(module->cameras);
        // The cleared pointer makes NewCamera return null instead of allocating from a destroyed
        // list.
        module->cameras = nullptr;
    }
    return instance;
}

Camera* DefaultBeginUpdate(Camera* camera) {
    engineInstance->currentCamera = camera;
    // Frames are synchronised before the device call, because StdCameraBeginUpdate reads the world
    // matrix of the camera's frame.
    FrameSyncDirty();
    if (EngineStandardFunction(SlotCameraBeginUpdate, nullptr, camera, 0) == 0) {
        return nullptr;
    }
    CameraBeginUpdateHook();
    return camera;
}

Camera* DefaultEndUpdate(Camera* camera) {
    if (EngineStandardFunction(SlotCameraEndUpdate, nullptr, camera, 0) == 0) {
        return nullptr;
    }
    engineInstance->currentCamera = nullptr;
    return camera;
}

// Clearing the record covers sizeof(Camera) bytes and not the plugin blocks behind it. Those are
// set up by PluginRegistryInitObject, so both callers run it and free the block if it fails.
Camera* NewCamera() {
    CameraModule* module = Module();
    if (module == nullptr || module->cameras == nullptr) {
        return nullptr;
    }
    auto* camera = static_cast<Camera*>(engineInstance->freeListAlloc(module->cameras));
    if (camera == nullptr) {
        return nullptr;
    }
    *camera = {};
    camera->object.type = FramedObjectCamera;
    camera->object.sync = CameraUpdateFrustum;
    camera->projection = CameraPerspective;
    camera->beginUpdate = DefaultBeginUpdate;
    camera->endUpdate = DefaultEndUpdate;
    // Half sizes of 1 at unit distance give a 90 degree view both ways; the reciprocals must match
    // them.
    camera->viewWindow = {1.0f, 1.0f};
    camera->recipViewWindow = {1.0f, 1.0f};
    camera->nearPlane = 0.05f;
    camera->farPlane = 10.0f;
    camera->fogPlane = 5.0f;
    return camera;
}

void MarkFrameDirty(Camera* camera) {
    if (camera->object.parent != nullptr) {
        FrameMarkDirty(camera->object.parent);
    }
}

} // namespace

Camera* CameraCreate() {
    Camera* camera = NewCamera();
    if (camera == nullptr) {
        return nullptr;
    }
    CameraComputeZRange(camera);
    if (PluginRegistryInitObject(&cameraRegistry, camera) == nullptr) {
        engineInstance->freeListFree(Module()->cameras, camera);
        return nullptr;
    }
    return camera;
}

std::int32_t CameraDestroy(Camera* camera) {
    // Plugin destructors run first, while the record and its blocks are still whole; the memory
    // goes back to the list last.
    PluginRegistryDeinitObject(&cameraRegistry, camera);
    ObjectSetFrame(&camera->object, nullptr);
    engineInstance->freeListFree(Module()->cameras, camera);
    return 1;
}

Camera* CameraClone(const Camera* camera) {
    Camera* copy = NewCamera();
    if (copy == nullptr) {
        return nullptr;
    }
    // The parent is left out of the copied fields, since ObjectSetFrame attaches the copy at the
    // end. The view matrix, corners and planes stay empty until the next synchronisation.
    copy->object.sync = camera->object.sync;
    copy->beginUpdate = camera->beginUpdate;
    copy->endUpdate = camera->endUpdate;
    copy->projection = camera->projection;
    copy->viewWindow = camera->viewWindow;
    copy->recipViewWindow = camera->recipViewWindow;
    copy->viewOffset = camera->viewOffset;
    copy->nearPlane = camera->nearPlane;
    copy->farPlane = camera->farPlane;
    copy->fogPlane = camera->fogPlane;
    copy->frameBuffer = camera->frameBuffer;
    copy->zBuffer = camera->zBuffer;
    CameraComputeZRange(copy);
    if (PluginRegistryInitObject(&cameraRegistry, copy) == nullptr) {
        engineInstance->freeListFree(Module()->cameras, copy);
        return nullptr;
    }
    PluginRegistryCopyObject(&cameraRegistry, copy, camera);
    ObjectSetFrame(&copy->object, camera->object.parent);
    return copy;
}

Camera* CameraSetViewWindow(Camera* camera, const Vector2* window) {
    camera->viewWindow = *window;
    // Neither component may be 0. A window of {0.5, 0.25} gives {2, 4}.
    camera->recipViewWindow = {1.0f / window->x, 1.0f / window->y};
    MarkFrameDirty(camera);
    return camera;
}

Camera* CameraSetViewOffset(Camera* camera, const Vector2* offset) {
    camera->viewOffset = *offset;
    MarkFrameDirty(camera);
    return camera;
}

Camera* CameraSetNearClipPlane(Camera* camera, float distance) {
    camera->nearPlane = distance;
    // The distance must not be 0 in perspective, where its reciprocal is taken, and must differ
    // from the far plane, because the difference is a divisor.
    CameraComputeZRange(camera);
    MarkFrameDirty(camera);
    return camera;
}

Camera* CameraSetFarClipPlane(Camera* camera, float distance) {
    camera->farPlane = distance;
    CameraComputeZRange(camera);
    MarkFrameDirty(camera);
    return camera;
}

Camera* CameraSetProjection(Camera* camera, std::int32_t projection) {
    // Checked before anything is stored, so a refused value leaves the camera as it was.
    if (projection != CameraPerspective && projection != CameraParallel) {
        RaiseCoreError(ErrorInvalidMode, "Invalid projection type specified");
        return nullptr;
    }
    camera->projection = projection;
    MarkFrameDirty(camera);
    CameraComputeZRange(camera);
    return camera;
}

Camera* CameraClear(Camera* camera, const Rgba* color, std::int32_t clearMode) {
    return EngineStandardFunction(SlotCameraClear, camera, const_cast<Rgba*>(color), clearMode) != 0 ? camera : nullptr;
}

Camera* CameraShowRaster(Camera* camera, void* window, std::int32_t flags) {
    return RasterShowRaster(camera->frameBuffer, window, flags) != nullptr ? camera : nullptr;
}

Camera* CameraBeginUpdate(Camera* camera) {
    return camera->beginUpdate(camera);
}

Camera* CameraEndUpdate(Camera* camera) {
    return camera->endUpdate(camera);
}

// The normals point outwards, so a positive distance lies beyond the plane. With radius 2, a
// distance of 3 ends the test as outside, -1 marks a crossing and -5 leaves the result alone. A
// sphere that misses the volume near an edge, without being fully beyond a single plane, is still
// reported as crossing. The planes must have been synchronised since the last change.
FrustumTestResult CameraFrustumTestSphere(const Camera* camera, const FrustumSphere* sphere) {
    FrustumTestResult result = FrustumInside;
    for (const FrustumPlane& plane : camera->frustumPlanes) {
        const float distance = Vector3Dot(sphere->centre, plane.normal) - plane.distance;
        if (distance > sphere->radius) {
            return FrustumOutside;
        }
        if (distance > -sphere->radius) {
            result = FrustumCrossing;
        }
    }
    return result;
}

std::int32_t CameraRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                  PluginDestructor destructor, PluginCopy copy) {
    return PluginRegistryAddPlugin(&cameraRegistry, size, pluginId, constructor, destructor, copy);
}

std::int32_t CameraGetPluginOffset(std::uint32_t pluginId) {
    return PluginRegistryGetPluginOffset(&cameraRegistry, pluginId);
}

std::int32_t CameraValidatePlugins() {
    return 1;
}

bool CameraModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(CameraModule), CoreModuleCameras, ModuleStart, ModuleStop);
    return moduleOffset >= 0;
}

} // namespace engine
