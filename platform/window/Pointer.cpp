/*
 * Expresses the pointer and the client area in one space, screen origin plus picture pixels, so
 * that subtracting one from the other gives a picture pixel.
 */
#include "platform/window/Pointer.h"

#include "platform/window/GlWindow.h"

#include <SDL.h>

namespace platform::window {

PixelPoint PointerScreenPosition(const GlWindow& window) {
    PixelPoint inWindow;
    // SDL's window-relative position follows the pointer only while this window has the mouse
    // focus; otherwise the global position is made relative by hand.
    if (SDL_GetMouseFocus() == window.Handle()) {
        SDL_GetMouseState(&inWindow.x, &inWindow.y);
    } else {
        PixelPoint global;
        SDL_GetGlobalMouseState(&global.x, &global.y);
        const PixelPoint origin = window.ClientOrigin();
        inWindow = {global.x - origin.x, global.y - origin.y};
    }
    const PixelPoint picture = window.WindowToLogical(inWindow);
    const PixelPoint origin = window.ClientOrigin();
    return {origin.x + picture.x, origin.y + picture.y};
}

PixelRect ClientScreenRect(const GlWindow& window) {
    const PixelPoint origin = window.ClientOrigin();
    const PixelSize picture = window.LogicalSize();
    return {origin.x, origin.y, picture.width, picture.height};
}

} // namespace platform::window
