/*
 * Starts and stops the DirectDraw and Direct3D objects that the rest of the driver draws with.
 * DeviceStart creates both interfaces, then branches on the selected mode: full screen builds a
 * flip chain and a lasting device, while a window gets a primary surface with a clipper and a
 * short-lived probe device. Both paths end in FinishStart, which prepares the formats and drawing
 * buffers. Failures lead to ReleaseDeviceInterfaces, which therefore has to cope with a start that
 * stopped halfway. An adapter and a mode must be selected before the start.
 */
#include "engine/core/device/driver/DeviceStart.h"

#include "engine/core/device/formats/TextureFormatSetUp.h"
#include "engine/core/device/immediate2d/DrawingBuffers.h"
#include "engine/core/device/immediate3d/SubmitNoLight.h"
#include "engine/core/device/states/RenderStates.h"
#include "engine/core/pipeline/immediate/Immediate3D.h"

namespace engine {
namespace {

using namespace platform::ddraw;
using platform::d3d::Device;
using platform::d3d::Direct3D;
using platform::d3d::Viewport;

// The size of the surface the device's abilities are read on in a window.
constexpr std::uint32_t kProbeSide = 100;

// Returns the failure result itself, so that a start step can record, release and leave in one
// statement.
std::int32_t Fail(const char* message) {
    RaiseDeviceError(message);
    ReleaseDeviceInterfaces();
    return 0;
}

// A device without texture formats would leave every texture without a surface: its start fails with the
// reason recorded.
std::int32_t FinishStart(bool formatsSetUp) {
    D3D7Driver& driver = Driver();
    // The drawing buffers are not prepared when the formats failed, yet the clean-up below runs in
    // either case. The interfaces go last because the formats and buffers were made while they
    // existed.
    if (!formatsSetUp || !PrepareDrawingBuffers()) {
        FreeDrawingBuffers();
        TextureFormatsRelease(driver.formats);
        ReleaseDeviceInterfaces();
        return 0;
    }
    // In a window the device at hand is only the probe, which is gone once the start returns, so
    // states set on it would be lost.
    if (DriverIsFullScreen()) {
        RenderStatesInitialize(*driver.globalContext.device);
    }
    // 3D immediate mode leaves the transform to the device while it runs.
    Immediate3DInstallDeviceSubmitNode(NodeDefinitionGetSubmitNoLight());
    return 1;
}

std::uint32_t LocalMemory() {
    return DriverIsSoftwareRasteriser() ? SurfaceCap::SystemMemory : SurfaceCap::VideoMemory;
}

bool SetViewport(Device& device, std::uint32_t width, std::uint32_t height) {
    return Succeeded(device.SetViewport(Viewport{0, 0, width, height, 0.0f, 1.0f}));
}

std::int32_t StartFullScreen(D3D7Driver& driver) {
    const VideoModeInfo& mode = *driver.selectedModeInfo;
    // Set before the call, so that even a failed attempt makes the release go back to the windowed
    // level. The display mode's flag below is set only after success, as a mode that was never
    // changed needs no restoring.
    driver.exclusiveLevel = true;
    if (Failed(driver.directDraw->SetCooperativeLevel(driver.window, kFullScreenLevel))) {
        return Fail("Failed to set Direct Draw Cooperative Level");
    }
    if (Failed(driver.directDraw->SetDisplayMode(std::uint32_t(mode.width), std::uint32_t(mode.height),
                                                 std::uint32_t(mode.depth), 0, 0))) {
        return Fail("Failed to set Display Mode");
    }
    driver.displayModeChanged = true;

    // One back buffer makes a chain of two surfaces: the visible one and the one drawn into, which
    // swap on a flip.
    SurfaceDesc chain;
    chain.flags = DescFlag::Caps | DescFlag::BackBufferCount;
    chain.caps.caps = SurfaceCap::Primary | SurfaceCap::Flip | SurfaceCap::Complex | SurfaceCap::Device3D;
    chain.backBufferCount = 1;
    if (Failed(driver.directDraw->CreateSurface(chain, driver.primary))) {
        return Fail("Failed to create Primary Surface");
    }
    // The back buffer was created as part of the chain, so it is fetched from the primary surface
    // and not made separately.
    driver.primary->GetAttachedSurface({SurfaceCap::BackBuffer}, driver.globalContext.backBuffer);
    driver.primary->GetSurfaceDesc(driver.primaryDesc);

    if (!driver.selectedEntry->noZBuffer) {
        SurfaceDesc z;
        z.flags = DescFlag::Caps | DescFlag::Height | DescFlag::Width | DescFlag::PixelFormat;
        z.caps.caps = SurfaceCap::ZBuffer | LocalMemory();
        // The z-buffer takes the size the screen really got, as it has to match the surface it is
        // attached to.
        z.width = driver.primaryDesc.width;
        z.height = driver.primaryDesc.height;
        z.pixelFormat = driver.selectedEntry->zBufferFormat;
        RenderContext& context = driver.globalContext;
        if (Failed(driver.directDraw->CreateSurface(z, context.zBuffer))) {
            return Fail("Failed to create Z buffer Surface");
        }
        context.zBuffer->GetSurfaceDesc(driver.zBufferDesc);
        // Attached before the device is created, because a Direct3D 7 device takes up the z-buffer
        // of its target at creation.
        if (Failed(context.backBuffer->AddAttachedSurface(context.zBuffer.Get()))) {
            return Fail("Failed to attach Z buffer surface");
        }
    }

    if (Failed(driver.direct3D->CreateDevice(driver.selectedEntry->deviceDesc.deviceId,
                                             driver.globalContext.backBuffer.Get(), driver.screenDevice))) {
        return Fail("Failed to create D3D3 Device");
    }
    // A plain pointer beside the owning reference in screenDevice; it must be cleared whenever
    // that reference is released.
    driver.globalContext.device = driver.screenDevice.Get();
    if (!SetViewport(*driver.globalContext.device, driver.primaryDesc.width, driver.primaryDesc.height)) {
        return Fail("Failed to set the viewport");
    }
    return FinishStart(TextureFormatsSetUp(driver, *driver.globalContext.device));
}

std::int32_t StartWindowed(D3D7Driver& driver) {
    if (Failed(driver.directDraw->SetCooperativeLevel(driver.window, kWindowedLevel))) {
        return Fail("Failed to set cooperative level");
    }
    SurfaceDesc desc;
    desc.flags = DescFlag::Caps;
    desc.caps.caps = SurfaceCap::Primary;
    if (Failed(driver.directDraw->CreateSurface(desc, driver.primary))) {
        return Fail("Failed to create Primary Surface");
    }
    driver.primary->GetSurfaceDesc(driver.primaryDesc);
    if (Failed(driver.directDraw->CreateClipper(0, driver.clipper))) {
        return Fail("Failed to create Direct Draw clipper");
    }
    driver.primary->SetClipper(driver.clipper.Get());

    // The device's abilities are read on a small surface of its own, which goes again at once.
    SurfaceDesc probe;
    probe.flags = DescFlag::Caps | DescFlag::Height | DescFlag::Width;
    // Software rasterising needs the surface in system memory, other devices in video memory;
    // LocalMemory makes that choice.
    probe.caps.caps = SurfaceCap::OffScreenPlain | LocalMemory() | SurfaceCap::Device3D;
    probe.width = kProbeSide;
    probe.height = kProbeSide;
    // Declared before the device so that on return the device is released first and its target
    // after it.
    Ref<Surface> surface;
    Ref<Device> device;
    // The order of the tests matters: the device is dereferenced for the viewport only once its
    // creation has succeeded.
    if (Failed(driver.directDraw->CreateSurface(probe, surface)) ||
        Failed(driver.direct3D->CreateDevice(driver.selectedEntry->deviceDesc.deviceId, surface.Get(), device)) ||
        !SetViewport(*device, kProbeSide, kProbeSide)) {
        // Released by hand here, so that both are gone before the interfaces that made them.
        device.Reset();
        surface.Reset();
        ReleaseDeviceInterfaces();
        return 0;
    }
    return FinishStart(TextureFormatsSetUp(driver, *device));
}

} // namespace

std::int32_t DeviceStart() {
    D3D7Driver& driver = Driver();
    driver.exclusiveLevel = false;
    driver.displayModeChanged = false;
    // The global context is current only while the start runs; afterwards none is, until a camera
    // update sets one.
    driver.currentContext = &driver.globalContext;
    // The full-screen path dereferences the mode without a further test and relies on this check.
    if (driver.selectedModeInfo == nullptr) {
        return 0;
    }
    if (Failed(DirectDraw::Create(driver.selectedEntry->identifierPointer, driver.directDraw))) {
        return Fail("Failed to create Direct Draw");
    }
    if (Failed(Direct3D::Create(driver.directDraw.Get(), driver.direct3D))) {
        return Fail("Failed to create D3D7");
    }
    const std::int32_t started = DriverIsFullScreen() ? StartFullScreen(driver) : StartWindowed(driver);
    driver.currentContext = nullptr;
    return started;
}

std::int32_t DeviceStop() {
    // Takes the submit node out first, so that immediate mode no longer refers to the device's
    // node while the rest is torn down.
    Immediate3DInstallDeviceSubmitNode(nullptr);
    FreeDrawingBuffers();
    TextureFormatsRelease(Driver().formats);
    ReleaseDeviceInterfaces();
    return 1;
}

void ReleaseDeviceInterfaces() {
    D3D7Driver& driver = Driver();
    // The branch follows the selected mode, so that mode must stay the same from start to release.
    if (DriverIsFullScreen()) {
        // Goes from user to used: the device, then its z-buffer and back buffer, then the primary
        // surface, and only then the display mode.
        driver.globalContext.device = nullptr;
        driver.screenDevice.Reset();
        driver.globalContext.zBuffer.Reset();
        driver.globalContext.backBuffer.Reset();
        driver.primary.Reset();
        // DirectDraw is still null when its own creation was what failed.
        if (driver.displayModeChanged && driver.directDraw != nullptr) {
            driver.directDraw->RestoreDisplayMode();
        }
        if (driver.exclusiveLevel && driver.directDraw != nullptr) {
            driver.directDraw->SetCooperativeLevel(driver.window, kWindowedLevel);
        }
        // Cleared so that a second release does not touch the display again.
        driver.displayModeChanged = false;
        driver.exclusiveLevel = false;
    } else {
        driver.clipper.Reset();
        driver.primary.Reset();
    }
    // Direct3D was created from the DirectDraw object, so it is let go first.
    driver.direct3D.Reset();
    driver.directDraw.Reset();
}

} // namespace engine
