#include "platform/d3d/StreamBuffer.h"

#include <algorithm>
#include <cstring>
#include <malloc.h>

namespace platform::d3d {
namespace {

// Each buffer that fills takes new storage, which the software rasteriser allocates and clears, some megabytes a
// frame. The C library's default heap gives such blocks back to the system when freed, depending on where they fall,
// and then every page of the next one faults in anew: frames took twice the CPU time in some runs of one program.
// Blocks up to 8 MB come from the heap, and up to 32 MB of freed space at its top is kept for them (setting it again
// for another buffer changes nothing).
void KeepStreamStorageInTheHeap() {
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
}

} // namespace

StreamBuffer::StreamBuffer(size_t capacity) : capacity_(capacity) {
    KeepStreamStorageInTheHeap();
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
}

StreamBuffer::~StreamBuffer() {
    glDeleteBuffers(1, &buffer_);
}

size_t StreamBuffer::Write(const void* data, size_t size, size_t alignment) {
    // The copy-write target leaves the vertex-array bindings that draws read alone.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    size_t offset = (used_ + alignment - 1) / alignment * alignment;
    if (offset + size > capacity_) {
        capacity_ = std::max(capacity_, size);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
        offset = 0;
    }
    if (size > 0) {
        // Unsynchronised: no draw reads this space yet. Invalidating the range too gains nothing here, and made Mesa's
        // software rasteriser clear memory at every map, a third of the time of many small draws.
        void* target = glMapBufferRange(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset),
                                        static_cast<GLsizeiptr>(size), GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (target != nullptr) {
            std::memcpy(target, data, size);
            glUnmapBuffer(GL_COPY_WRITE_BUFFER);
        }
    }
    used_ = offset + size;
    return offset;
}

} // namespace platform::d3d
