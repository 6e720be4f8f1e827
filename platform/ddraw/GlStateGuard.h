#pragma once

#include "platform/window/Gl.h"

#include <array>
#include <cstddef>

namespace platform::ddraw {

// Saves the OpenGL state the layer's own passes (uploads, read-backs, blits, presentation) change and puts it back
// when it goes, so that the 3D device above finds its bindings and switches as it left them.
class GlStateGuard {
public:
    GlStateGuard();
    ~GlStateGuard();
    GlStateGuard(const GlStateGuard&) = delete;
    GlStateGuard& operator=(const GlStateGuard&) = delete;

private:
    static constexpr int kUnits = 2;

    GLint drawFramebuffer_ = 0;
    GLint readFramebuffer_ = 0;
    std::array<GLint, 4> viewport_{};
    std::array<GLint, 4> scissorBox_{};
    GLint program_ = 0;
    GLint vertexArray_ = 0;
    GLint activeTexture_ = 0;
    std::array<GLint, kUnits> textures_{};
    std::array<GLint, kUnits> samplers_{};
    GLint packBuffer_ = 0;
    GLint unpackBuffer_ = 0;
    std::array<GLint, 4> pack_{};
    std::array<GLint, 4> unpack_{};
    std::array<GLboolean, 4> colourMask_{};
    GLboolean depthMask_ = GL_TRUE;
    std::array<GLfloat, 4> clearColour_{};
    GLfloat clearDepth_ = 1.0f;
    GLint polygonMode_ = GL_FILL;
    std::array<GLboolean, 6> switches_{};
};

// Pixel store settings for reading into (pack) or uploading from (unpack) memory whose rows hold `rowPixels`
// pixels padded to 4 bytes, as surface pitches are, starting at pixel (`left`, `top`).
void SetPackRows(GLint rowPixels, GLint left, GLint top);
void SetUnpackRows(GLint rowPixels, GLint left, GLint top);

} // namespace platform::ddraw
