/*
 * Vertices are kept in system memory and copied to an OpenGL buffer when a draw needs them. Lock
 * hands out the memory, Unlock records whether it may have been written, and Bind uploads the
 * whole block if it was. The OpenGL objects are made on the first Bind, so that call needs a
 * current context, while creating, locking and optimising a buffer touch no OpenGL state.
 */
#include "platform/d3d/VertexBuffer.h"

#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/VertexAttributes.h"
#include "platform/ddraw/Surface.h"
#include "platform/window/Gl.h"
#include "platform/window/GlContextState.h"

namespace platform::d3d {

Result VertexBuffer::Create(const VertexBufferDesc& desc, bool openGl, ddraw::Ref<VertexBuffer>& buffer) {
    buffer.Reset();
    const std::optional<VertexLayout> layout = DecodeFvf(desc.fvf);
    if (!layout) {
        return Results::InvalidVertexFormat;
    }
    // Optimized is not among the accepted caps: it can be gained only through Optimize, after the
    // vertices have been written.
    if (desc.vertexCount == 0 || desc.vertexCount > kMaxVertices ||
        (desc.caps & ~(VertexBufferCap::DoNotClip | VertexBufferCap::SystemMemory | VertexBufferCap::WriteOnly)) != 0) {
        return Results::InvalidParams;
    }
    buffer = ddraw::Ref<VertexBuffer>::Adopt(new VertexBuffer(desc, *layout, openGl));
    return Results::Ok;
}

VertexBuffer::VertexBuffer(const VertexBufferDesc& desc, const VertexLayout& layout, bool openGl)
    : desc_(desc), layout_(layout), openGl_(openGl), memory_(static_cast<size_t>(desc.vertexCount) * layout.stride, 0) {
}

VertexBuffer::~VertexBuffer() {
    if (vertexArray_ != 0) {
        window::GlContextState::Current().DeleteVertexArray(vertexArray_);
    }
    if (buffer_ != 0) {
        glDeleteBuffers(1, &buffer_);
    }
}

Result VertexBuffer::Lock(uint32_t flags, void** data, uint32_t* size) {
    if (data == nullptr) {
        return Results::InvalidParams;
    }
    *data = nullptr;
    if ((desc_.caps & VertexBufferCap::Optimized) != 0) {
        return Results::VertexBufferOptimized;
    }
    if (locked_) {
        return Results::VertexBufferLocked;
    }
    locked_ = true;
    readOnlyLock_ = (flags & ddraw::LockFlag::ReadOnly) != 0;
    *data = memory_.data();
    if (size != nullptr) {
        *size = static_cast<uint32_t>(memory_.size());
    }
    return Results::Ok;
}

Result VertexBuffer::Unlock() {
    if (!locked_) {
        return Results::NotLocked;
    }
    locked_ = false;
    // The flag accumulates, so a read-only lock taken after a writing lock but before the next
    // draw does not cancel the pending upload.
    changed_ |= !readOnlyLock_;
    return Results::Ok;
}

Result VertexBuffer::Optimize(Device*, uint32_t flags) {
    if (flags != 0) {
        return Results::InvalidParams;
    }
    if (locked_) {
        return Results::VertexBufferLocked;
    }
    if ((desc_.caps & VertexBufferCap::Optimized) != 0) {
        return Results::VertexBufferOptimized;
    }
    desc_.caps |= VertexBufferCap::Optimized;
    return Results::Ok;
}

Result VertexBuffer::GetVertexBufferDesc(VertexBufferDesc& desc) const {
    desc = desc_;
    return Results::Ok;
}

void VertexBuffer::Bind(window::GpuName indexBuffer) {
    if (!openGl_) {
        return;
    }
    window::GlContextState& gl = window::GlContextState::Current();
    if (buffer_ == 0) {
        glGenBuffers(1, &buffer_);
        glGenVertexArrays(1, &vertexArray_);
        gl.BindVertexArray(vertexArray_);
        SetUpVertexAttributes(layout_, buffer_);
        changed_ = true;
        indexBuffer_ = 0;
    }
    if (changed_) {
        // This target belongs to no vertex array, so the upload leaves the attribute and index
        // bindings alone.
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(memory_.size()), memory_.data(), GL_STREAM_DRAW);
        changed_ = false;
    }
    gl.BindVertexArray(vertexArray_);
    // The index binding is part of the vertex array's state, so it is remembered per buffer and
    // must be set after the vertex array is bound.
    if (indexBuffer_ != indexBuffer) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        indexBuffer_ = indexBuffer;
    }
}

} // namespace platform::d3d
