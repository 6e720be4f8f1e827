#include "platform/window/ScriptedInput.h"

#include <SDL.h>

#include <algorithm>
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
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
    return SDL_PushEvent(&event) == 1;
}

bool PushText(std::string_view text) {
    constexpr std::size_t kPiece = sizeof(SDL_TextInputEvent::text) - 1;
    while (!text.empty()) {
        // A piece never ends inside a character's bytes.
        std::size_t length = std::min(text.size(), kPiece);
        while (length < text.size() && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
        text.copy(event.text.text, length);
        if (SDL_PushEvent(&event) != 1) {
            return false;
        }
        text.remove_prefix(length);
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
