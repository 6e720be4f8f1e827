#pragma once

#include "platform/d3d/DeviceDesc.h"
#include "platform/d3d/Result.h"
#include "platform/d3d/VertexBuffer.h"
#include "platform/ddraw/PixelFormat.h"
#include "platform/ddraw/RefCounted.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform::ddraw {
class DirectDraw;
class Surface;
} // namespace platform::ddraw

namespace platform::d3d {

class Device;

// Return true to go on with the enumeration.
using DeviceCallback =
    std::function<bool(const std::string& description, const std::string& name, const DeviceDesc& desc)>;
using PixelFormatCallback = std::function<bool(const ddraw::PixelFormat& format)>;

// The 3D side of a DirectDraw object: lists the devices of the current device profile and their depth formats,
// makes devices on render-target surfaces, and makes vertex buffers.
class Direct3D : public ddraw::RefCounted {
public:
    // Asks `directDraw` for its 3D side.
    static Result Create(ddraw::DirectDraw* directDraw, ddraw::Ref<Direct3D>& direct3D);
    ~Direct3D() override;

    Result EnumDevices(const DeviceCallback& callback) const;
    Result EnumZBufferFormats(const DeviceId& device, const PixelFormatCallback& callback) const;
    // A device of kind `device` drawing into `target`, a surface made for 3D drawing in OpenGL, with the depth
    // buffer attached to it.
    Result CreateDevice(const DeviceId& device, ddraw::Surface* target, ddraw::Ref<Device>& created);
    Result CreateVertexBuffer(const VertexBufferDesc& desc, ddraw::Ref<VertexBuffer>& buffer, uint32_t flags);
    // Managed textures stay where they are; the request only succeeds.
    Result EvictManagedTextures();

    ddraw::DirectDraw& GetDirectDraw() const { return *directDraw_; }

private:
    explicit Direct3D(ddraw::DirectDraw& directDraw);

    ddraw::Ref<ddraw::DirectDraw> directDraw_;
};

} // namespace platform::d3d
