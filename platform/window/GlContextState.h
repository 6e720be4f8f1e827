#pragma once

#include "platform/window/Gl.h"

#include <array>
#include <optional>

namespace platform::window {

class GlWindow;

// A rectangle of pixels as OpenGL's viewport and scissor box take it: counted from the framebuffer's row 0.
struct GlBox {
    GLint x = 0;
    GLint y = 0;
    GLsizei width = 0;
    GLsizei height = 0;

    bool operator==(const GlBox&) const = default;
};

// The OpenGL state the video layer sets in one context, as it last set it. Calls reach OpenGL only for values that
// differ, and nobody asks the driver what it holds: a read-back makes real drivers wait for the GPU.
//
// Every pass of the layer sets through here all that it relies on and puts nothing back. The store stays true only
// while every change of these states in its context goes through it; code that changes them behind its back calls
// Forget. The layer never binds a buffer to the pixel pack or unpack target, so uploads and read-backs always work
// on memory.
class GlContextState {
public:
    // The store of the context current on this thread: the one of the window made last, while that window lives.
    // Without one, calls reach no context, and a store that trusts nothing stands in.
    static GlContextState& Current();

    GlContextState() = default;
    GlContextState(const GlContextState&) = delete;
    GlContextState& operator=(const GlContextState&) = delete;

    // Both the drawing and the reading framebuffer.
    void BindFramebuffer(GLuint framebuffer);
    void BindDrawFramebuffer(GLuint framebuffer);
    void BindReadFramebuffer(GLuint framebuffer);
    void SetViewport(const GlBox& box);
    void SetScissor(const GlBox& box);
    // One of the capabilities glEnable takes.
    void Switch(GLenum capability, bool on);

    void UseProgram(GLuint program);
    void BindVertexArray(GLuint vertexArray);
    // Binds a 2D texture to `unit` and leaves `unit` the active one, so that texture calls after it reach `texture`.
    void BindTexture(GLuint unit, GLuint texture);
    void BindSampler(GLuint unit, GLuint sampler);

    void SetBlendFunc(GLenum source, GLenum dest);
    void SetDepthFunc(GLenum func);
    void SetDepthMask(bool write);
    void SetDepthRange(float nearZ, float farZ);
    void SetColourMask(bool red, bool green, bool blue, bool alpha);
    void SetCullFace(GLenum face);
    void SetFrontFace(GLenum winding);
    void SetPolygonMode(GLenum mode);
    void SetProvokingVertex(GLenum convention);
    void SetClearColour(float red, float green, float blue, float alpha);
    void SetClearDepth(double depth);

    // Pixel store settings for reading into (pack) or uploading from (unpack) memory whose rows hold `rowPixels`
    // pixels padded to 4 bytes, as surface pitches are, starting at pixel (`left`, `top`).
    void SetPackRows(GLint rowPixels, GLint left, GLint top);
    void SetUnpackRows(GLint rowPixels, GLint left, GLint top);

    // OpenGL unbinds what it deletes, and so does the store. A program in use would stay in use until another took
    // its place, its name kept for it: it is put aside first, so that its name is free at once.
    void DeleteFramebuffer(GLuint framebuffer);
    void DeleteTexture(GLuint texture);
    void DeleteProgram(GLuint program);
    void DeleteVertexArray(GLuint vertexArray);
    void DeleteSampler(GLuint sampler);

    // Trusts nothing: the next setting of each state reaches OpenGL.
    void Forget();

private:
    friend class GlWindow;

    static constexpr GLuint kUnits = 8;
    // The capabilities Switch keeps; any other goes to OpenGL every time.
    static constexpr std::array<GLenum, 7> kSwitchCapabilities{
        GL_BLEND, GL_CULL_FACE, GL_DEPTH_CLAMP, GL_DEPTH_TEST, GL_FRAMEBUFFER_SRGB, GL_SCISSOR_TEST, GL_STENCIL_TEST};
    // The pack settings, then the unpack ones, each in the order SetPixelStores gives their values.
    static constexpr std::array<GLenum, 8> kPixelStoreNames{
        GL_PACK_ALIGNMENT,   GL_PACK_ROW_LENGTH,   GL_PACK_SKIP_PIXELS,   GL_PACK_SKIP_ROWS,
        GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS};

    // Each state as last set; empty when not known.
    struct Held {
        std::optional<GLuint> drawFramebuffer;
        std::optional<GLuint> readFramebuffer;
        std::optional<GlBox> viewport;
        std::optional<GlBox> scissor;
        std::array<std::optional<bool>, kSwitchCapabilities.size()> switches;
        std::optional<GLuint> program;
        std::optional<GLuint> vertexArray;
        std::optional<GLuint> activeUnit;
        std::array<std::optional<GLuint>, kUnits> textures;
        std::array<std::optional<GLuint>, kUnits> samplers;
        std::optional<std::array<GLenum, 2>> blendFunc;
        std::optional<GLenum> depthFunc;
        std::optional<bool> depthMask;
        std::optional<std::array<float, 2>> depthRange;
        std::optional<std::array<bool, 4>> colourMask;
        std::optional<GLenum> cullFace;
        std::optional<GLenum> frontFace;
        std::optional<GLenum> polygonMode;
        std::optional<GLenum> provokingVertex;
        std::optional<std::array<float, 4>> clearColour;
        std::optional<double> clearDepth;
        std::array<std::optional<GLint>, kPixelStoreNames.size()> pixelStores;
    };

    // The window whose context has just become current, or none when it goes.
    static void Attach(GlContextState* state);
    static void Detach(const GlContextState* state);

    void ActivateUnit(GLuint unit);
    void SetPixelStores(size_t first, GLint rowPixels, GLint left, GLint top);

    Held held_;
};

} // namespace platform::window
