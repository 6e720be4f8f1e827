/*
 * Opens SDL's video subsystem, a window and its OpenGL context in that order, undoing the earlier
 * steps when a later one fails; the finished object owns all three and releases them in reverse.
 * Geometry is asked of SDL at each call and never stored, apart from the logical size, so a
 * resized window needs no notification. Positions travel from window coordinates to drawable
 * pixels and then, through the letterbox functions, to the logical picture.
 */
#include "platform/window/GlWindow.h"

#include "platform/window/GlContextState.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace platform::window {
namespace {

// The desktop of the display the window is on (or of the first display before there is a window).
SDL_Rect DesktopBounds(SDL_Window* window) {
    // SDL answers with a negative index when it can't tell the display; that falls back to display
    // 0 below. If the bounds can't be read either, the rectangle stays empty, and callers test for
    // this before they place a window with it.
    const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
        bounds = {0, 0, 0, 0};
    }
    return bounds;
}

// Without a display SDL quietly settles on a driver that shows nothing; a game nobody can see is a failed start,
// unless that driver was asked for by name.
bool FellBackToInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // With the variable set, whatever its value, no driver counts as a fallback.
    if (driver == nullptr || std::getenv("SDL_VIDEODRIVER") != nullptr) {
        return false;
    }
    const std::string_view name(driver);
    return name == "offscreen" || name == "dummy";
}

} // namespace

WindowMode WindowModeFromEnvironment() {
    const char* flag = std::getenv("TAVO_WINDOWED");
    return (flag != nullptr && std::string_view(flag) == "1") ? WindowMode::Windowed : WindowMode::DesktopFullScreen;
}

std::unique_ptr<GlWindow> GlWindow::Create(const std::string& title, int width, int height, WindowMode mode,
                                           std::string& error) {
    // SDL counts the initialisations of a subsystem, so each failure path after this one gives its
    // count back with SDL_QuitSubSystem, as the destructor does for a window that was made.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (FellBackToInvisibleDriver()) {
        error = "No display to open the window on";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    // Windowed mode keeps this centred place; full screen replaces it below only if the desktop's
    // bounds are known.
    SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), width, height};
    if (mode == WindowMode::DesktopFullScreen) {
        // Placed over the desktop as well as flagged, so that full screen holds without a window manager too.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        const SDL_Rect desktop = DesktopBounds(nullptr);
        if (desktop.w > 0 && desktop.h > 0) {
            place = desktop;
        }
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (window == nullptr) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        // The error text is copied before the clean-up, since further SDL calls may overwrite it.
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The logical size is the requested one even in full screen, where the window itself takes the
    // desktop's size. The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<GlWindow>(new GlWindow(window, context, {width, height}, mode));
}

GlWindow::GlWindow(SDL_Window* window, void* context, PixelSize logical, WindowMode mode)
    : window_(window), context_(context), state_(std::make_unique<GlContextState>()), logical_(logical), mode_(mode) {
    // Making the context made it current.
    GlContextState::Attach(state_.get());
}

// The state store is detached while its context still exists, so that Current stops handing it
// out. The context goes before the window it was made for, and the video subsystem last.
GlWindow::~GlWindow() {
    GlContextState::Detach(state_.get());
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize GlWindow::Drawable() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

PixelRect GlWindow::PresentRect() const {
    return LetterboxRect(Drawable(), logical_);
}

PixelPoint GlWindow::WindowToLogical(PixelPoint position) const {
    PixelSize window;
    SDL_GetWindowSize(window_, &window.width, &window.height);
    const PixelSize drawable = Drawable();
    // Guards the divisions below against a window without an area; the answer is then the
    // picture's corner (0, 0).
    if (window.width <= 0 || window.height <= 0) {
        return {};
    }
    // Window coordinates and drawable pixels differ on high-density displays.
    const PixelPoint pixel{static_cast<int>(int64_t{position.x} * drawable.width / window.width),
                           static_cast<int>(int64_t{position.y} * drawable.height / window.height)};
    // For example, in an 800x600 window with a 1600x1200 drawable, position (400, 300) becomes
    // pixel (800, 600), which a 640x480 logical picture maps to (320, 240).
    return AreaToPicture(pixel, drawable, logical_);
}

PixelPoint GlWindow::ClientOrigin() const {
    PixelPoint origin;
    SDL_GetWindowPosition(window_, &origin.x, &origin.y);
    return origin;
}

bool GlWindow::SetMode(WindowMode mode) {
    if (mode == mode_) {
        return true;
    }
    if (mode == WindowMode::DesktopFullScreen) {
        const SDL_Rect desktop = DesktopBounds(window_);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        if (desktop.w > 0 && desktop.h > 0) {
            SDL_SetWindowPosition(window_, desktop.x, desktop.y);
            SDL_SetWindowSize(window_, desktop.w, desktop.h);
        }
        // On refusal mode_ keeps its old value, so a later call with the same mode tries again
        // instead of returning early.
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            return false;
        }
    } else {
        // Full screen is left first, so that the border, size and position set next apply to an
        // ordinary window. The size is the logical size at this moment, and centring follows the
        // resize because it depends on the size.
        if (SDL_SetWindowFullscreen(window_, 0) != 0) {
            return false;
        }
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, logical_.width, logical_.height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    mode_ = mode;
    return true;
}

bool GlWindow::SetSwapInterval(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

} // namespace platform::window
