/*
 * Makes a camera's rasters the device's render target. Full screen uses the driver's global
 * context; in a window a block in the camera refers to the surfaces, and cameras on one raster
 * join a ring with copies of the same context. The raster's extension names one member of the
 * ring, so joining, leaving and destroying must keep the ring, that entry and the owner pointers
 * in step. The block must be registered before its offset can be used.
 */
#include "engine/core/device/camera/CameraContext.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/device/states/RenderStates.h"
#include "platform/d3d/Device.h"

#include <new>

namespace engine {
namespace {

using namespace platform::ddraw;
using platform::d3d::Device;

CameraExtension* ExtensionAt(void* object, std::int32_t offset) {
    return reinterpret_cast<CameraExtension*>(static_cast<std::byte*>(object) + offset);
}

// The block is raw memory of the camera's free list: the extension is made in it and destroyed before it goes back.
void* Construct(void* object, std::int32_t offset, std::int32_t) {
    CameraExtension* extension = new (ExtensionAt(object, offset)) CameraExtension{};
    // A ring of one points to itself, so RemoveFromRing and Unbind need no null check on the link.
    extension->ring = extension;
    return object;
}

void RemoveFromRing(CameraExtension* extension) {
    CameraExtension* previous = extension;
    // The links run one way, so the predecessor is found by walking round. In a ring A, B, C,
    // removing B stops at A, links A to C and leaves B alone; a lone member finds itself and stays
    // unchanged.
    while (previous->ring != extension) {
        previous = previous->ring;
    }
    previous->ring = extension->ring;
    extension->ring = extension;
}

// Lets go of the context's surfaces and leaves its raster and ring.
void Unbind(CameraExtension* extension) {
    extension->context.backBuffer.Reset();
    extension->context.zBuffer.Reset();
    // The raster's entry passes to the next member before RemoveFromRing cuts the link that leads
    // there.
    if (extension->owner != nullptr && extension->owner->camera == extension) {
        extension->owner->camera = extension->ring != extension ? extension->ring : nullptr;
    }
    extension->owner = nullptr;
    RemoveFromRing(extension);
}

void* Destruct(void* object, std::int32_t offset, std::int32_t) {
    CameraExtension* extension = ExtensionAt(object, offset);
    // Comes before the memory is given back, or the ring and the raster would still point into it.
    Unbind(extension);
    extension->~CameraExtension();
    return object;
}

Surface* SurfaceOrNothing(const Raster* raster) {
    return raster != nullptr ? SurfaceOf(raster) : nullptr;
}

CameraExtension* BindWindowedContext(Camera* camera, Raster* frameBuffer, Surface* target) {
    CameraExtension* extension = CameraExtensionOf(camera);
    Surface* depth = SurfaceOrNothing(camera->zBuffer);
    RenderContext& context = extension->context;
    // A camera without a z-buffer accepts whatever the context holds, since a shared one may carry
    // another camera's.
    if (context.backBuffer.Get() == target && (camera->zBuffer == nullptr || context.zBuffer.Get() == depth)) {
        return extension;
    }
    Unbind(extension);
    RasterExtension* owner = RasterExtensionOf(frameBuffer);
    if (CameraExtension* bound = owner->camera) {
        context = bound->context;
        extension->ring = bound->ring;
        bound->ring = extension;
    } else {
        context.backBuffer = Ref<Surface>(target);
        if (depth != nullptr) {
            const Result attached = target->AddAttachedSurface(depth);
            // Unbind does not detach the z-buffer, so a pair that meets again can already be
            // attached; that counts as success.
            if (Succeeded(attached) || attached == Results::AlreadyAttached) {
                context.zBuffer = Ref<Surface>(depth);
            }
        }
        owner->camera = extension;
    }
    extension->owner = owner;
    return extension;
}

// The device windowed cameras with (or without) a z-buffer share, made on the first target that needs it.
Device* WindowedDevice(bool withZBuffer, Surface* target) {
    D3D7Driver& driver = Driver();
    Ref<Device>& shared = driver.windowedDevices[withZBuffer ? 1 : 0];
    // An empty slot is tried again at the next bind. The render states are set once, when the
    // device is made.
    if (!shared && driver.direct3D &&
        Succeeded(driver.direct3D->CreateDevice(driver.selectedEntry->deviceDesc.deviceId, target, shared))) {
        RenderStatesInitialize(*shared);
    }
    return shared.Get();
}

} // namespace

CameraExtension* CameraExtensionOf(const Camera* camera) {
    return reinterpret_cast<CameraExtension*>(reinterpret_cast<std::byte*>(const_cast<Camera*>(camera)) +
                                              Driver().cameraExtensionOffset);
}

bool RegisterCameraExtension() {
    // No copy function is given: Construct leaves a clone's block alone in its ring, and the first
    // windowed bind joins it properly. Copied links would not be matched by a predecessor.
    Driver().cameraExtensionOffset =
        CameraRegisterPlugin(sizeof(CameraExtension), CoreModuleDevice, Construct, Destruct, nullptr);
    return Driver().cameraExtensionOffset >= 0;
}

RenderContext* BindCameraContext(Camera* camera) {
    D3D7Driver& driver = Driver();
    Raster* frameBuffer = camera->frameBuffer;
    Surface* target = SurfaceOrNothing(frameBuffer);
    if (target == nullptr) {
        return nullptr;
    }
    RenderContext* context = nullptr;
    if (DriverIsFullScreen()) {
        context = &driver.globalContext;
        context->backBuffer = Ref<Surface>(target);
        if (SurfaceOrNothing(camera->zBuffer) != nullptr && frameBuffer->type == RasterTypeCameraTexture &&
            context->zBuffer) {
            // The z-buffer attached is the global context's; the camera's own is just tested for
            // presence.
            target->AddAttachedSurface(context->zBuffer.Get());
        }
    } else {
        context = &BindWindowedContext(camera, frameBuffer, target)->context;
        // Follows the binding of the context, which attaches the z-buffer: Direct3D 7 takes the
        // depth surface from the target's attachments.
        context->device = WindowedDevice(camera->zBuffer != nullptr, context->backBuffer.Get());
    }
    Device* device = context->device;
    if (device == nullptr || Failed(target->IsLost()) || Failed(device->SetRenderTarget(target, 0))) {
        return context;
    }
    device->SetViewport(
        {static_cast<std::uint32_t>(frameBuffer->xOffset), static_cast<std::uint32_t>(frameBuffer->yOffset),
         static_cast<std::uint32_t>(frameBuffer->width), static_cast<std::uint32_t>(frameBuffer->height), 0.0f, 1.0f});
    return context;
}

void ForgetRasterCameras(RasterExtension* extension) {
    CameraExtension* first = extension->camera;
    if (first == nullptr) {
        return;
    }
    CameraExtension* camera = first;
    do {
        // Clearing the owner keeps a later Unbind from writing to the extension of a raster that
        // is gone. The ring and the surface references stay until then.
        if (camera->owner == extension) {
            camera->owner = nullptr;
        }
        camera = camera->ring;
    } while (camera != first);
    extension->camera = nullptr;
}

void ReleaseWindowedDevices() {
    for (Ref<Device>& device : Driver().windowedDevices) {
        // Contexts hold plain device pointers, so a windowed camera must be bound again before it
        // draws; that bind fills the emptied slot anew.
        device.Reset();
    }
}

} // namespace engine
