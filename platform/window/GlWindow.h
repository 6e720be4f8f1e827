#pragma once

#include "platform/window/Letterbox.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace platform::window {

class GlContextState;

enum class WindowMode { Windowed, DesktopFullScreen };

// Full screen covers the desktop at its own resolution; TAVO_WINDOWED=1 asks for a window instead.
WindowMode WindowModeFromEnvironment();

// The program's one window with its OpenGL 3.3 core context, current on the calling thread.
//
// The program draws a picture of the logical size (the size given at creation, or the display mode set later);
// presentation scales it into the window with its aspect kept, and mouse positions map back onto it.
class GlWindow {
public:
    // A window of `width` x `height` or, in full screen, a borderless window over the whole desktop; either way the
    // logical size is `width` x `height`. Null on failure, with the reason in `error`.
    static std::unique_ptr<GlWindow> Create(const std::string& title, int width, int height, WindowMode mode,
                                            std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    PixelSize Drawable() const;

    PixelSize LogicalSize() const { return logical_; }
    void SetLogicalSize(PixelSize size) { logical_ = size; }
    // Where the logical picture shows in the drawable, in drawable pixels from the top left.
    PixelRect PresentRect() const;
    // A position in window coordinates (as mouse events report it) in logical pixels, clamped onto the picture.
    PixelPoint WindowToLogical(PixelPoint position) const;
    // The top-left corner of the client area on the screen.
    PixelPoint ClientOrigin() const;

    WindowMode Mode() const { return mode_; }
    // Switches between a window of the logical size and full screen. False when the system refuses.
    bool SetMode(WindowMode mode);

    // 0 presents at once, 1 waits for the vertical blank. False when the driver refuses.
    bool SetSwapInterval(int interval);
    void Swap();

private:
    GlWindow(SDL_Window* window, void* context, PixelSize logical, WindowMode mode);

    SDL_Window* window_;
    void* context_;
    // What the video layer has set in the context: GlContextState::Current() while the window lives.
    std::unique_ptr<GlContextState> state_;
    PixelSize logical_;
    WindowMode mode_;
};

} // namespace platform::window
