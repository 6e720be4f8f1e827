/*
 * Remembers the last value sent to OpenGL for each piece of tracked state and skips calls that
 * would set it again. A setter passes the wanted value through Changes, which updates the record
 * and tells whether the call is needed. The record holds only as long as changes to that state go
 * through here; after a direct OpenGL call, Forget makes it unknown again. Attach picks the record
 * that Current returns, which must belong to the OpenGL context in use.
 */
#include "platform/window/GlContextState.h"

#include <algorithm>

namespace platform::window {
namespace {

// Slots 0 to 3 of the pixel-store tables are for packing and 4 to 7 for unpacking, in the order
// SetPixelStores lists its values.
constexpr size_t kPackFirst = 0;
constexpr size_t kUnpackFirst = 4;
// Surface rows are padded to whole 32-bit words.
constexpr GLint kRowAlignment = 4;

GlContextState* current = nullptr;

// True, and `held` takes `wanted`, when the two differ: the call that sets it must go to OpenGL.
template <typename T>
bool Changes(std::optional<T>& held, const T& wanted) {
    // An unknown value equals nothing, so the first call passes: from unknown, 5 is sent, a second
    // 5 is not, and 7 is sent.
    if (held == wanted) {
        return false;
    }
    held = wanted;
    return true;
}

// A binding of `name` goes back to 0 when `name` is deleted.
void Unbind(std::optional<GLuint>& binding, GLuint name) {
    // OpenGL may give a deleted name to a new object, and a stale record would then suppress that
    // object's first bind.
    if (binding == name) {
        binding = 0;
    }
}

} // namespace

GlContextState& GlContextState::Current() {
    if (current != nullptr) {
        return *current;
    }
    static GlContextState detached;
    // With no state attached nothing can be relied on, so this record is emptied on each request
    // and the next setter reaches OpenGL.
    detached.Forget();
    return detached;
}

void GlContextState::Attach(GlContextState* state) {
    current = state;
}

void GlContextState::Detach(const GlContextState* state) {
    // Another state may have been attached since; detaching the older one must leave it in place.
    if (current == state) {
        current = nullptr;
    }
}

void GlContextState::BindFramebuffer(GLuint framebuffer) {
    // GL_FRAMEBUFFER sets both bindings at once, so the call is needed when either differs, and
    // both are recorded.
    if (held_.drawFramebuffer != framebuffer || held_.readFramebuffer != framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        held_.drawFramebuffer = held_.readFramebuffer = framebuffer;
    }
}

void GlContextState::BindDrawFramebuffer(GLuint framebuffer) {
    if (Changes(held_.drawFramebuffer, framebuffer)) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    }
}

void GlContextState::BindReadFramebuffer(GLuint framebuffer) {
    if (Changes(held_.readFramebuffer, framebuffer)) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    }
}

void GlContextState::SetViewport(const GlBox& box) {
    if (Changes(held_.viewport, box)) {
        glViewport(box.x, box.y, box.width, box.height);
    }
}

void GlContextState::SetScissor(const GlBox& box) {
    if (Changes(held_.scissor, box)) {
        glScissor(box.x, box.y, box.width, box.height);
    }
}

void GlContextState::Switch(GLenum capability, bool on) {
    const auto* found = std::find(kSwitchCapabilities.begin(), kSwitchCapabilities.end(), capability);
    // A capability outside the table has no slot and goes to OpenGL each time.
    if (found != kSwitchCapabilities.end() &&
        !Changes(held_.switches[static_cast<size_t>(found - kSwitchCapabilities.begin())], on)) {
        return;
    }
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

void GlContextState::UseProgram(GLuint program) {
    if (Changes(held_.program, program)) {
        glUseProgram(program);
    }
}

void GlContextState::BindVertexArray(GLuint vertexArray) {
    if (Changes(held_.vertexArray, vertexArray)) {
        glBindVertexArray(vertexArray);
    }
}

void GlContextState::ActivateUnit(GLuint unit) {
    if (Changes(held_.activeUnit, unit)) {
        glActiveTexture(GL_TEXTURE0 + unit);
    }
}

void GlContextState::BindTexture(GLuint unit, GLuint texture) {
    // glBindTexture works on the active unit, so the unit is chosen first; it is left active even
    // when the texture is already bound.
    ActivateUnit(unit);
    // The range test must stay in front: it keeps an untracked unit from indexing past the array.
    if (unit >= kUnits || Changes(held_.textures[unit], texture)) {
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void GlContextState::BindSampler(GLuint unit, GLuint sampler) {
    if (unit >= kUnits || Changes(held_.samplers[unit], sampler)) {
        glBindSampler(unit, sampler);
    }
}

void GlContextState::SetBlendFunc(GLenum source, GLenum dest) {
    if (Changes(held_.blendFunc, {source, dest})) {
        glBlendFunc(source, dest);
    }
}

void GlContextState::SetDepthFunc(GLenum func) {
    if (Changes(held_.depthFunc, func)) {
        glDepthFunc(func);
    }
}

void GlContextState::SetDepthMask(bool write) {
    if (Changes(held_.depthMask, write)) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
}

void GlContextState::SetDepthRange(float nearZ, float farZ) {
    if (Changes(held_.depthRange, {nearZ, farZ})) {
        glDepthRange(nearZ, farZ);
    }
}

void GlContextState::SetColourMask(bool red, bool green, bool blue, bool alpha) {
    if (Changes(held_.colourMask, {red, green, blue, alpha})) {
        glColorMask(red ? GL_TRUE : GL_FALSE, green ? GL_TRUE : GL_FALSE, blue ? GL_TRUE : GL_FALSE,
                    alpha ? GL_TRUE : GL_FALSE);
    }
}

void GlContextState::SetCullFace(GLenum face) {
    if (Changes(held_.cullFace, face)) {
        glCullFace(face);
    }
}

void GlContextState::SetFrontFace(GLenum winding) {
    if (Changes(held_.frontFace, winding)) {
        glFrontFace(winding);
    }
}

void GlContextState::SetPolygonMode(GLenum mode) {
    if (Changes(held_.polygonMode, mode)) {
        // The core profile takes no other face value here, so one mode is held for both sides.
        glPolygonMode(GL_FRONT_AND_BACK, mode);
    }
}

void GlContextState::SetProvokingVertex(GLenum convention) {
    if (Changes(held_.provokingVertex, convention)) {
        glProvokingVertex(convention);
    }
}

void GlContextState::SetClearColour(float red, float green, float blue, float alpha) {
    if (Changes(held_.clearColour, {red, green, blue, alpha})) {
        glClearColor(red, green, blue, alpha);
    }
}

void GlContextState::SetClearDepth(double depth) {
    if (Changes(held_.clearDepth, depth)) {
        glClearDepth(depth);
    }
}

void GlContextState::SetPixelStores(size_t first, GLint rowPixels, GLint left, GLint top) {
    const std::array<GLint, 4> values{kRowAlignment, rowPixels, left, top};
    for (size_t i = 0; i < values.size(); ++i) {
        if (Changes(held_.pixelStores[first + i], values[i])) {
            glPixelStorei(kPixelStoreNames[first + i], values[i]);
        }
    }
}

void GlContextState::SetPackRows(GLint rowPixels, GLint left, GLint top) {
    SetPixelStores(kPackFirst, rowPixels, left, top);
}

void GlContextState::SetUnpackRows(GLint rowPixels, GLint left, GLint top) {
    SetPixelStores(kUnpackFirst, rowPixels, left, top);
}

void GlContextState::DeleteFramebuffer(GLuint framebuffer) {
    glDeleteFramebuffers(1, &framebuffer);
    Unbind(held_.drawFramebuffer, framebuffer);
    Unbind(held_.readFramebuffer, framebuffer);
}

void GlContextState::DeleteTexture(GLuint texture) {
    glDeleteTextures(1, &texture);
    // One texture may be bound to several units, and deletion unbinds it from each.
    for (std::optional<GLuint>& binding : held_.textures) {
        Unbind(binding, texture);
    }
}

void GlContextState::DeleteProgram(GLuint program) {
    // OpenGL keeps a program alive while it is in use, so it is taken out of use first; an unknown
    // program may be this one and is treated so.
    if (!held_.program || *held_.program == program) {
        UseProgram(0);
    }
    glDeleteProgram(program);
}

void GlContextState::DeleteVertexArray(GLuint vertexArray) {
    glDeleteVertexArrays(1, &vertexArray);
    Unbind(held_.vertexArray, vertexArray);
}

void GlContextState::DeleteSampler(GLuint sampler) {
    glDeleteSamplers(1, &sampler);
    for (std::optional<GLuint>& binding : held_.samplers) {
        Unbind(binding, sampler);
    }
}

void GlContextState::Forget() {
    held_ = Held{};
}

} // namespace platform::window
