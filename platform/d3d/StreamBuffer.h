#pragma once

#include "platform/window/Gl.h"

#include <cstddef>

namespace platform::d3d {

// An OpenGL buffer that vertices or indices from the caller's memory are copied into, one draw after another.
// Writes go to fresh space without waiting for earlier draws; when the buffer is full it is replaced by a new one
// (OpenGL keeps the old storage until the draws that read it are done), so the buffer's name never changes.
class StreamBuffer {
public:
    explicit StreamBuffer(size_t capacity);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    GLuint Name() const { return buffer_; }
    // Copies `size` bytes to an offset that is a multiple of `alignment` and returns the offset.
    size_t Write(const void* data, size_t size, size_t alignment);

private:
    GLuint buffer_ = 0;
    size_t capacity_;
    size_t used_ = 0;
};

} // namespace platform::d3d
