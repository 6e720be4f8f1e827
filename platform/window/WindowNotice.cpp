/*
 * Uploads a picture to a texture, blits it into the window, then blocks the caller in its own SDL
 * event loop until something dismisses it. Drawing and click testing take the picture's place from
 * the same centring function, in logical pixels, so the clickable rectangle lies where the button
 * was drawn. Events the loop has no use for are taken off the queue and dropped.
 */
#include "platform/window/WindowNotice.h"

#include "platform/window/Gl.h"
#include "platform/window/GlContextState.h"
#include "platform/window/GlWindow.h"

#include <SDL.h>

namespace platform::window {
namespace {

constexpr int kNoticeWaitMs = 100;

// The notice's place in the window's logical picture.
PixelRect NoticePlace(const GlWindow& window, PixelSize size) {
    const PixelSize logical = window.LogicalSize();
    // A 400 by 200 notice in an 800 by 600 picture gets the corner (200, 200); one larger than the
    // picture gets a negative corner.
    return {(logical.width - size.width) / 2, (logical.height - size.height) / 2, size.width, size.height};
}

// Draws the notice through a framebuffer of its texture onto the window's, scaled as the program's picture is.
void DrawNotice(GlWindow& window, const NoticePicture& notice) {
    GlContextState& gl = GlContextState::Current();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    gl.BindTexture(0, texture);
    // Rows are read at exactly the notice's width, so the vector must hold width times height
    // pixels.
    gl.SetUnpackRows(notice.size.width, 0, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, notice.size.width, notice.size.height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, notice.pixels.data());
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    gl.BindReadFramebuffer(framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    gl.BindDrawFramebuffer(0);
    // Scissoring would cut both the clear and the blit, and a colour mask could leave channels
    // uncleared; sRGB conversion is off so that the colours are written as given.
    gl.Switch(GL_SCISSOR_TEST, false);
    gl.Switch(GL_FRAMEBUFFER_SRGB, false);
    gl.SetColourMask(true, true, true, true);
    gl.SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    const PixelSize drawable = window.Drawable();
    const PixelRect shown = window.PresentRect();
    const PixelSize logical = window.LogicalSize();
    const PixelRect place = NoticePlace(window, notice.size);
    // With the shown rectangle at x 100 and 1600 wide for 800 logical pixels, x 200 lands on 100 +
    // 200 * 1600 / 800 = 500.
    const auto scaleX = [&](int x) { return shown.x + x * shown.width / logical.width; };
    const auto scaleY = [&](int y) { return shown.y + y * shown.height / logical.height; };
    // The texture's rows run from the picture's top, OpenGL's from the framebuffer's bottom: the copy turns it over.
    glBlitFramebuffer(0, notice.size.height, notice.size.width, 0, scaleX(place.x),
                      drawable.height - scaleY(place.y + place.height), scaleX(place.x + place.width),
                      drawable.height - scaleY(place.y), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl.DeleteFramebuffer(framebuffer);
    gl.DeleteTexture(texture);
    window.Swap();
}

bool Inside(PixelPoint point, const PixelRect& rect) {
    // The right and bottom edges lie outside: a rectangle at x 10 and 20 wide takes x 10 to 29.
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

bool DismissingKey(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE;
}

} // namespace

void ShowWindowNotice(GlWindow& window, const NoticePicture& notice) {
    DrawNotice(window, notice);
    const PixelRect place = NoticePlace(window, notice.size);
    const PixelRect button{place.x + notice.button.x, place.y + notice.button.y, notice.button.width,
                           notice.button.height};
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kNoticeWaitMs) == 0) {
            continue;
        }
        switch (event.type) {
            case SDL_QUIT:
                // The event goes back for the program's own loop; returning at once keeps this
                // loop from taking it again.
                SDL_PushEvent(&event);
                return;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    SDL_PushEvent(&event);
                    return;
                }
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    DrawNotice(window, notice);
                }
                break;
            // The mouse position comes in window coordinates and is converted first, since the
            // button's rectangle is in logical pixels.
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT &&
                    Inside(window.WindowToLogical({event.button.x, event.button.y}), button)) {
                    return;
                }
                break;
            case SDL_KEYDOWN:
                if (DismissingKey(event.key.keysym.sym)) {
                    return;
                }
                break;
            default:
                break;
        }
    }
}

} // namespace platform::window
