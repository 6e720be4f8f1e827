#pragma once

#include "platform/ddraw/GammaRamp.h"
#include "platform/window/Gl.h"
#include "platform/window/Letterbox.h"

#include <memory>
#include <optional>

namespace platform::window {
class GlContextState;
class GlWindow;
} // namespace platform::window

namespace platform::ddraw {

// Shows a finished picture in the window: scaled into the window with its aspect kept (black bars beside it),
// turned the right way up, each channel passed through the gamma ramp, then the window's buffers swapped.
class Presenter {
public:
    // Null when the shaders cannot be built.
    static std::unique_ptr<Presenter> Create();
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Shows the whole of `texture`, a picture stored top row first. `verticalSync` waits for the vertical blank
    // where the driver allows it.
    void Present(window::GlWindow& window, GLuint texture, const GammaRamp& ramp, bool verticalSync);

private:
    Presenter(GLuint program, GLuint vertexArray, GLuint rampTexture, GLuint sampler)
        : program_(program), vertexArray_(vertexArray), rampTexture_(rampTexture), sampler_(sampler) {}
    // Into the ramp texture, which must be bound to the active unit.
    void LoadRamp(window::GlContextState& gl, const GammaRamp& ramp);

    GLuint program_;
    GLuint vertexArray_;
    GLuint rampTexture_;
    GLuint sampler_;
    window::PixelSize lastDrawable_;
    GammaRamp loadedRamp_;
    bool rampLoaded_ = false;
    // Whether the sampler filters for a picture shown at its own size; empty before the first present.
    std::optional<bool> samplerOneToOne_;
    int swapInterval_ = -1;
};

} // namespace platform::ddraw
