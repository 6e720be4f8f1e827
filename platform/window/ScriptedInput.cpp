/*
 * Builds SDL events by hand and queues them, for the message code to translate like real ones.
 * Each event starts zeroed and names the focused window, or window 0 when none has the focus.
 */
#include "platform/window/ScriptedInput.h"

#include <SDL.h>

#include <string>

namespace platform::window {

bool PushKey(std::string_view keyName, bool down) {
    const SDL_Scancode scancode = SDL_GetScancodeFromName(std::string(keyName).c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        return false;
    }
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    // The key code comes from the current keyboard layout; the message translation looks at this
    // field, not at the scancode.
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
    // SDL returns 1 only for an event it queued; one dropped by a filter or refused by a full
    // queue counts as failure.
    return SDL_PushEvent(&event) == 1;
}

bool PushText(std::string_view text) {
    // An event holds a few characters; longer text goes in pieces.
    constexpr std::size_t kPiece = sizeof(SDL_TextInputEvent::text) - 1;
    for (std::size_t start = 0; start < text.size(); start += kPiece) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
        // Copies at most kPiece bytes and writes no terminator: the last byte of the zeroed array
        // serves as one. Empty text never gets here and succeeds without an event.
        text.copy(event.text.text, kPiece, start);
        if (SDL_PushEvent(&event) != 1) {
            return false;
        }
    }
    return true;
}

bool PushMouseButton(int button, bool down) {
    if (button < SDL_BUTTON_LEFT || button > SDL_BUTTON_RIGHT) {
        return false;
    }
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = static_cast<Uint8>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.windowID = SDL_GetWindowID(SDL_GetMouseFocus());
    return SDL_PushEvent(&event) == 1;
}

} // namespace platform::window
