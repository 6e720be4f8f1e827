#pragma once

#include "platform/d3d/Fvf.h"
#include "platform/d3d/Result.h"
#include "platform/ddraw/RefCounted.h"
#include "platform/window/GpuName.h"

#include <cstdint>
#include <vector>

namespace platform::d3d {

class Device;

struct VertexBufferCap {
    static constexpr uint32_t DoNotClip = 0x1;
    static constexpr uint32_t SystemMemory = 0x800;
    static constexpr uint32_t WriteOnly = 0x10000;
    static constexpr uint32_t Optimized = 0x80000000;
};

struct VertexBufferDesc {
    uint32_t caps = 0;
    uint32_t fvf = 0;
    uint32_t vertexCount = 0;
};

// Vertices of one format that draws read many times. The vertices live in memory, where locks hand them out, and
// go to an OpenGL buffer when a draw first needs them after a change; every upload takes fresh storage, so that
// draws already made keep the vertices they were given.
class VertexBuffer : public ddraw::RefCounted {
public:
    // `openGl` says whether draws can come (the display has a window).
    static Result Create(const VertexBufferDesc& desc, bool openGl, ddraw::Ref<VertexBuffer>& buffer);
    ~VertexBuffer() override;

    // Hands out every vertex; fails while locked or once optimised. Read-only locks leave the uploaded copy as it is.
    Result Lock(uint32_t flags, void** data, uint32_t* size);
    Result Unlock();
    // After this the buffer can only be drawn.
    Result Optimize(Device* device, uint32_t flags);
    Result GetVertexBufferDesc(VertexBufferDesc& desc) const;

    const VertexLayout& Layout() const { return layout_; }
    uint32_t VertexCount() const { return desc_.vertexCount; }
    bool IsLocked() const { return locked_; }
    // Binds the buffer's vertex array, reading indices from `indexBuffer`, after sending changed vertices up.
    void Bind(window::GpuName indexBuffer);

private:
    VertexBuffer(const VertexBufferDesc& desc, const VertexLayout& layout, bool openGl);

    VertexBufferDesc desc_;
    VertexLayout layout_;
    bool openGl_;
    std::vector<uint8_t> memory_;
    bool locked_ = false;
    bool readOnlyLock_ = false;
    bool changed_ = true;
    window::GpuName buffer_ = 0;
    window::GpuName vertexArray_ = 0;
    window::GpuName indexBuffer_ = 0;
};

} // namespace platform::d3d
