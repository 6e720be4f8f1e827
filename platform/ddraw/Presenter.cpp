/*
 * Draws a picture into the window's framebuffer through a shader that maps each channel by a gamma
 * ramp texture, then swaps. Create builds the OpenGL objects once and Present reuses them, with
 * the picture on unit 0 and the ramp on unit 1. The ramp, filter choice, drawable size and swap
 * interval last used are remembered, so that the work they call for is done only on a change. A
 * current OpenGL context is needed from Create through destruction.
 */
#include "platform/ddraw/Presenter.h"

#include "platform/window/GlContextState.h"
#include "platform/window/GlProgram.h"
#include "platform/window/GlWindow.h"
#include "platform/window/UnseenFrames.h"

#include <array>
#include <cstdint>
#include <string>

namespace platform::ddraw {
namespace {

// One triangle strip covering the viewport; row 0 of the picture goes to the top of the screen.
constexpr const char* kVertexShader = R"(#version 330 core
out vec2 uv;
void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
    uv = vec2(corner.x, 1.0 - corner.y);
}
)";

// Rounds each channel to a level from 0 to 255 and uses it as the column to fetch from the one-row
// ramp. texelFetch takes the exact texel, so neighbouring ramp entries never blend.
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D picture;
uniform sampler2D ramp;
in vec2 uv;
out vec4 colour;
void main() {
    ivec3 level = ivec3(round(clamp(texture(picture, uv).rgb, 0.0, 1.0) * 255.0));
    colour = vec4(texelFetch(ramp, ivec2(level.r, 0), 0).r, texelFetch(ramp, ivec2(level.g, 0), 0).g,
                  texelFetch(ramp, ivec2(level.b, 0), 0).b, 1.0);
}
)";

} // namespace

std::unique_ptr<Presenter> Presenter::Create() {
    window::GlContextState& gl = window::GlContextState::Current();
    std::string log;
    const GLuint program = window::LinkGlProgram(kVertexShader, kFragmentShader, log);
    if (program == 0) {
        return nullptr;
    }
    // glUniform1i writes to the program in use, so this one must be made current first.
    gl.UseProgram(program);
    glUniform1i(glGetUniformLocation(program, "picture"), 0);
    glUniform1i(glGetUniformLocation(program, "ramp"), 1);

    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    GLuint rampTexture = 0;
    glGenTextures(1, &rampTexture);
    gl.BindTexture(1, rampTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Only storage is made here; LoadRamp fills it before the first draw. 16 bits a channel keep
    // the ramp's full precision.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16, GammaRamp::kLevels, 1, 0, GL_RGBA, GL_UNSIGNED_SHORT, nullptr);
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return std::unique_ptr<Presenter>(new Presenter(program, vertexArray, rampTexture, sampler));
}

Presenter::~Presenter() {
    window::GlContextState& gl = window::GlContextState::Current();
    gl.DeleteSampler(sampler_);
    gl.DeleteTexture(rampTexture_);
    gl.DeleteVertexArray(vertexArray_);
    gl.DeleteProgram(program_);
}

void Presenter::LoadRamp(window::GlContextState& gl, const GammaRamp& ramp) {
    // rampLoaded_ forces the first upload even when the ramp equals the initial loadedRamp_, since
    // the texture's contents are still undefined then.
    if (rampLoaded_ && ramp == loadedRamp_) {
        return;
    }
    std::array<uint16_t, GammaRamp::kLevels * 4> texels{};
    for (size_t level = 0; level < GammaRamp::kLevels; ++level) {
        texels[level * 4] = ramp.red[level];
        texels[level * 4 + 1] = ramp.green[level];
        texels[level * 4 + 2] = ramp.blue[level];
        texels[level * 4 + 3] = GammaRamp::kFull;
    }
    gl.SetUnpackRows(0, 0, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GammaRamp::kLevels, 1, GL_RGBA, GL_UNSIGNED_SHORT, texels.data());
    loadedRamp_ = ramp;
    rampLoaded_ = true;
}

void Presenter::Present(window::GlWindow& window, GLuint texture, const GammaRamp& ramp, bool verticalSync) {
    // Returns before any drawing or swapping, so such a call does not wait for the blank either.
    if (window::FramesUnseen()) {
        return;
    }
    window::GlContextState& gl = window::GlContextState::Current();
    gl.BindTexture(1, rampTexture_);
    LoadRamp(gl, ramp);
    gl.BindDrawFramebuffer(0);
    // Scissoring would cut both the clear and the picture, and sRGB encoding would change values
    // the ramp has already set.
    for (const GLenum capability :
         {GL_SCISSOR_TEST, GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_STENCIL_TEST, GL_FRAMEBUFFER_SRGB}) {
        gl.Switch(capability, false);
    }
    gl.SetColourMask(true, true, true, true);
    gl.SetPolygonMode(GL_FILL);
    const window::PixelSize drawable = window.Drawable();
    gl.SetViewport({0, 0, drawable.width, drawable.height});
    gl.SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (drawable != lastDrawable_) {
        // Drivers may go on drawing at a window's old size until the next swap: a black frame takes that swap.
        window.Swap();
        glClear(GL_COLOR_BUFFER_BIT);
        lastDrawable_ = drawable;
    }

    // The viewport below turns an offset from the top into one from the bottom: in a drawable 1000
    // high, a picture at y 10 and 900 high starts 1000 - 10 - 900 = 90 rows up.
    const window::PixelRect shown = window.PresentRect();
    // OpenGL counts viewport rows from the bottom.
    gl.SetViewport({shown.x, drawable.height - shown.y - shown.height, shown.width, shown.height});
    const window::PixelSize logical = window.LogicalSize();
    const bool oneToOne = shown.width == logical.width && shown.height == logical.height;
    // Empty at first, so the first present sets the filters in any case; a new sampler's default
    // minifying filter expects mipmaps.
    if (oneToOne != samplerOneToOne_) {
        glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, oneToOne ? GL_NEAREST : GL_LINEAR);
        glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, oneToOne ? GL_NEAREST : GL_LINEAR);
        samplerOneToOne_ = oneToOne;
    }
    gl.BindTexture(0, texture);
    gl.BindSampler(0, sampler_);
    gl.BindSampler(1, 0);
    gl.UseProgram(program_);
    // The core profile needs a vertex array bound to draw, though the shader takes its corners
    // from gl_VertexID alone.
    gl.BindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    const int interval = verticalSync ? 1 : 0;
    if (interval != swapInterval_) {
        // A driver that cannot wait for the blank presents at once.
        window.SetSwapInterval(interval);
        swapInterval_ = interval;
    }
    window.Swap();
}

} // namespace platform::ddraw
