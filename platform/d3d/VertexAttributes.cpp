/*
 * Describes one vertex layout to OpenGL: each component the layout has is enabled at the location
 * the generated shaders read, with its own offset and the shared stride. The settings land in the
 * vertex array object bound at the time of the call.
 */
#include "platform/d3d/VertexAttributes.h"

#include "platform/d3d/ShaderSource.h"

#include <cstdint>

namespace platform::d3d {
namespace {

// With a buffer bound, OpenGL takes the pointer argument as a byte offset into it.
const void* At(uint32_t offset) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
}

void Floats(GLuint location, GLint count, const VertexLayout& layout, uint32_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(layout.stride), At(offset));
}

// A packed A8R8G8B8 colour lies in memory as blue, green, red, alpha bytes.
void Colour(GLuint location, const VertexLayout& layout, uint32_t offset) {
    glEnableVertexAttribArray(location);
    // GL_BGRA as the size swaps the bytes into red, green, blue, alpha order; it requires
    // normalised input, so 255 reads as 1.0.
    glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(layout.stride),
                          At(offset));
}

} // namespace

void SetUpVertexAttributes(const VertexLayout& layout, GLuint buffer) {
    // Must come first: glVertexAttribPointer records the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    Floats(AttributeLocation::Position, layout.transformed ? 4 : 3, layout, layout.positionOffset);
    if (layout.normalOffset) {
        Floats(AttributeLocation::Normal, 3, layout, *layout.normalOffset);
    }
    if (layout.diffuseOffset) {
        Colour(AttributeLocation::Diffuse, layout, *layout.diffuseOffset);
    }
    if (layout.specularOffset) {
        Colour(AttributeLocation::Specular, layout, *layout.specularOffset);
    }
    for (uint32_t set = 0; set < layout.texCoordCount; ++set) {
        // Set 2, for example, goes to location 6, and each set has its own number of floats.
        Floats(AttributeLocation::TexCoord0 + set, static_cast<GLint>(layout.texCoordSize[set]), layout,
               layout.texCoordOffset[set]);
    }
}

} // namespace platform::d3d
