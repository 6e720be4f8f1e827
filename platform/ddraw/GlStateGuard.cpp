/*
 * Takes a snapshot of OpenGL state by query on construction and writes it back on destruction, so
 * a pass is bracketed by the lifetime of one guard object. The same context has to be current at
 * both ends, and nested guards must go in the reverse order of their making. The free functions at
 * the end set the pixel store values through the same tables the guard saves from, so what they
 * change is undone with the rest.
 */
#include "platform/ddraw/GlStateGuard.h"

namespace platform::ddraw {
namespace {

// The position in this table is also the index into switches_, whose size in the class has to
// match when a switch is added.
constexpr std::array<GLenum, 6> kSwitches{GL_SCISSOR_TEST, GL_BLEND,        GL_DEPTH_TEST,
                                          GL_CULL_FACE,    GL_STENCIL_TEST, GL_FRAMEBUFFER_SRGB};
constexpr std::array<GLenum, 4> kPack{GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_PIXELS, GL_PACK_SKIP_ROWS};
constexpr std::array<GLenum, 4> kUnpack{GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_PIXELS,
                                        GL_UNPACK_SKIP_ROWS};

} // namespace

GlStateGuard::GlStateGuard() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, viewport_.data());
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox_.data());
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
    // Texture and sampler binding queries answer for the active unit, so each unit is activated in
    // turn. The caller's active unit has to be read before this loop, which leaves unit 1 active.
    for (int unit = 0; unit < kUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &textures_[unit]);
        glGetIntegerv(GL_SAMPLER_BINDING, &samplers_[unit]);
    }
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer_);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer_);
    for (size_t i = 0; i < kPack.size(); ++i) {
        glGetIntegerv(kPack[i], &pack_[i]);
        glGetIntegerv(kUnpack[i], &unpack_[i]);
    }
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask_.data());
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask_);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour_.data());
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth_);
    // The query can write two values, front and back, hence the array of two. The front mode is
    // kept and later applied to both faces.
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    polygonMode_ = polygonMode[0];
    for (size_t i = 0; i < kSwitches.size(); ++i) {
        switches_[i] = glIsEnabled(kSwitches[i]);
    }
    // While a buffer is bound to these targets, OpenGL takes the pixel pointers of reads and
    // uploads as offsets into it, so passes that use plain memory need both unbound.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

GlStateGuard::~GlStateGuard() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glScissor(scissorBox_[0], scissorBox_[1], scissorBox_[2], scissorBox_[3]);
    glUseProgram(static_cast<GLuint>(program_));
    glBindVertexArray(static_cast<GLuint>(vertexArray_));
    for (int unit = 0; unit < kUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textures_[unit]));
        glBindSampler(unit, static_cast<GLuint>(samplers_[unit]));
    }
    // Comes after the loop, which changes the active unit itself.
    glActiveTexture(static_cast<GLenum>(activeTexture_));
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer_));
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer_));
    for (size_t i = 0; i < kPack.size(); ++i) {
        glPixelStorei(kPack[i], pack_[i]);
        glPixelStorei(kUnpack[i], unpack_[i]);
    }
    glColorMask(colourMask_[0], colourMask_[1], colourMask_[2], colourMask_[3]);
    glDepthMask(depthMask_);
    glClearColor(clearColour_[0], clearColour_[1], clearColour_[2], clearColour_[3]);
    glClearDepth(clearDepth_);
    glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(polygonMode_));
    for (size_t i = 0; i < kSwitches.size(); ++i) {
        if (switches_[i] == GL_TRUE) {
            glEnable(kSwitches[i]);
        } else {
            glDisable(kSwitches[i]);
        }
    }
}

void SetPackRows(GLint rowPixels, GLint left, GLint top) {
    // The values follow the order of kPack: alignment, row length, skipped pixels, skipped rows.
    // With alignment 4, a row of three 16-bit pixels is 6 bytes long and the next row starts at
    // byte 8.
    const std::array<GLint, 4> values{4, rowPixels, left, top};
    for (size_t i = 0; i < kPack.size(); ++i) {
        glPixelStorei(kPack[i], values[i]);
    }
}

void SetUnpackRows(GLint rowPixels, GLint left, GLint top) {
    const std::array<GLint, 4> values{4, rowPixels, left, top};
    for (size_t i = 0; i < kUnpack.size(); ++i) {
        glPixelStorei(kUnpack[i], values[i]);
    }
}

} // namespace platform::ddraw
