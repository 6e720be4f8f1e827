#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace platform::window {

enum class WindowMode { Windowed, DesktopFullScreen };

// Full screen covers the desktop at its own resolution; TAVO_WINDOWED=1 asks for a window instead.
WindowMode WindowModeFromEnvironment();

struct DrawableSize {
    int width = 0;
    int height = 0;
};

// The program's one window with its OpenGL 3.3 core context, current on the calling thread.
class GlWindow {
public:
    // Null on failure, with the reason in `error`.
    static std::unique_ptr<GlWindow> Create(const std::string& title, int width, int height, WindowMode mode,
                                            std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    DrawableSize Drawable() const;

    // 0 presents at once, 1 waits for the vertical blank. False when the driver refuses.
    bool SetSwapInterval(int interval);
    void Swap();

private:
    GlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;
};

} // namespace platform::window
