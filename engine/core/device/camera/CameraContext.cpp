#include "engine/core/device/camera/CameraContext.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/device/states/RenderStates.h"
#include "platform/d3d/Device.h"

namespace engine {
namespace {

using namespace platform::ddraw;
using platform::d3d::Device;

void* Construct(void* object, std::int32_t offset, std::int32_t) {
    auto* extension = reinterpret_cast<CameraExtension*>(static_cast<std::byte*>(object) + offset);
    *extension = {};
    extension->ring = extension;
    return object;
}

void RemoveFromRing(CameraExtension* extension) {
    CameraExtension* previous = extension;
    while (previous->ring != extension) {
        previous = previous->ring;
    }
    previous->ring = extension->ring;
    extension->ring = extension;
}

void ReleaseSurface(Surface*& surface) {
    if (surface != nullptr) {
        surface->Release();
        surface = nullptr;
    }
}

// Lets go of the context's surfaces and leaves its raster and ring.
void Unbind(CameraExtension* extension) {
    ReleaseSurface(extension->context.backBuffer);
    ReleaseSurface(extension->context.zBuffer);
    if (extension->owner != nullptr && extension->owner->camera == extension) {
        extension->owner->camera = extension->ring != extension ? extension->ring : nullptr;
    }
    extension->owner = nullptr;
    RemoveFromRing(extension);
}

void* Destruct(void* object, std::int32_t offset, std::int32_t) {
    Unbind(reinterpret_cast<CameraExtension*>(static_cast<std::byte*>(object) + offset));
    return object;
}

Surface* SurfaceOrNothing(const Raster* raster) {
    return raster != nullptr ? SurfaceOf(raster) : nullptr;
}

CameraExtension* BindWindowedContext(Camera* camera, Raster* frameBuffer, Surface* target) {
    CameraExtension* extension = CameraExtensionOf(camera);
    Surface* depth = SurfaceOrNothing(camera->zBuffer);
    RenderContext& context = extension->context;
    if (context.backBuffer == target && (camera->zBuffer == nullptr || context.zBuffer == depth)) {
        return extension;
    }
    Unbind(extension);
    RasterExtension* owner = RasterExtensionOf(frameBuffer);
    if (CameraExtension* bound = owner->camera) {
        context = bound->context;
        for (Surface* surface : {context.backBuffer, context.zBuffer}) {
            if (surface != nullptr) {
                surface->AddRef();
            }
        }
        extension->ring = bound->ring;
        bound->ring = extension;
    } else {
        target->AddRef();
        context.backBuffer = target;
        if (depth != nullptr) {
            depth->AddRef();
            context.zBuffer = depth;
            const Result attached = target->AddAttachedSurface(depth);
            if (Failed(attached) && attached != Results::AlreadyAttached) {
                ReleaseSurface(context.zBuffer);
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
    Device*& shared = driver.windowedDevices[withZBuffer ? 1 : 0];
    if (shared == nullptr && driver.direct3D != nullptr) {
        Ref<Device> device;
        if (Succeeded(driver.direct3D->CreateDevice(driver.selectedEntry->deviceDesc.deviceId, target, device))) {
            shared = device.Detach();
            RenderStatesInitialize(*shared);
        }
    }
    return shared;
}

} // namespace

CameraExtension* CameraExtensionOf(const Camera* camera) {
    return reinterpret_cast<CameraExtension*>(reinterpret_cast<std::byte*>(const_cast<Camera*>(camera)) +
                                              Driver().cameraExtensionOffset);
}

bool RegisterCameraExtension() {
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
        context->backBuffer = target;
        if (SurfaceOrNothing(camera->zBuffer) != nullptr && frameBuffer->type == RasterTypeCameraTexture &&
            context->zBuffer != nullptr) {
            target->AddAttachedSurface(context->zBuffer);
        }
    } else {
        context = &BindWindowedContext(camera, frameBuffer, target)->context;
        context->device = WindowedDevice(camera->zBuffer != nullptr, context->backBuffer);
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
        if (camera->owner == extension) {
            camera->owner = nullptr;
        }
        camera = camera->ring;
    } while (camera != first);
    extension->camera = nullptr;
}

void ReleaseWindowedDevices() {
    for (Device*& device : Driver().windowedDevices) {
        if (device != nullptr) {
            device->Release();
            device = nullptr;
        }
    }
}

} // namespace engine
