/*
 * Answers device queries from the current device profile and creates devices and vertex buffers
 * for a DirectDraw object. The creating methods clear their output first, so a caller never keeps
 * a stale object after a failure. The enumerations hand entries to a callback until it returns
 * false, and stopping early still counts as success.
 */
#include "platform/d3d/Direct3D.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/DeviceProfile.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/PixelLayout.h"
#include "platform/ddraw/Surface.h"

namespace platform::d3d {

Result Direct3D::Create(ddraw::DirectDraw* directDraw, ddraw::Ref<Direct3D>& direct3D) {
    direct3D.Reset();
    if (directDraw == nullptr) {
        return Results::InvalidParams;
    }
    direct3D = ddraw::Ref<Direct3D>::Adopt(new Direct3D(*directDraw));
    return Results::Ok;
}

Direct3D::Direct3D(ddraw::DirectDraw& directDraw) : directDraw_(&directDraw) {}

// Defined here because the header only forward-declares DirectDraw, whose full type may be needed
// to release the reference.
Direct3D::~Direct3D() = default;

Result Direct3D::EnumDevices(const DeviceCallback& callback) const {
    if (!callback) {
        return Results::InvalidParams;
    }
    // A copy, so that a callback may change the profile.
    const DeviceProfile profile = CurrentDeviceProfile();
    for (const DeviceEntry& entry : profile.devices) {
        if (!callback(entry.description, entry.name, entry.desc)) {
            break;
        }
    }
    return Results::Ok;
}

// The device id is only checked for being listed; the formats come from the profile as a whole, so
// listed devices all report the same ones.
Result Direct3D::EnumZBufferFormats(const DeviceId& device, const PixelFormatCallback& callback) const {
    if (!callback) {
        return Results::InvalidParams;
    }
    const DeviceProfile profile = CurrentDeviceProfile();
    if (profile.Find(device) == nullptr) {
        return Results::NotFound;
    }
    for (const ddraw::PixelLayout layout : profile.depthLayouts) {
        if (!callback(ddraw::FormatOf(layout))) {
            break;
        }
    }
    return Results::Ok;
}

Result Direct3D::CreateDevice(const DeviceId& device, ddraw::Surface* target, ddraw::Ref<Device>& created) {
    created.Reset();
    // Points into the live profile rather than a copy, so the profile must not change before the
    // entry has been used.
    const DeviceEntry* entry = CurrentDeviceProfile().Find(device);
    if (entry == nullptr) {
        return Results::NotFound;
    }
    // Checked after the lookup, so an unknown device with a null target yields NotFound.
    if (target == nullptr) {
        return Results::InvalidParams;
    }
    return Device::Create(*this, *entry, *target, created);
}

Result Direct3D::CreateVertexBuffer(const VertexBufferDesc& desc, ddraw::Ref<VertexBuffer>& buffer, uint32_t flags) {
    buffer.Reset();
    if (flags != 0) {
        return Results::InvalidParams;
    }
    // Whether a window is set is read once, at creation.
    return VertexBuffer::Create(desc, directDraw_->Window() != nullptr, buffer);
}

Result Direct3D::EvictManagedTextures() {
    return Results::Ok;
}

} // namespace platform::d3d
