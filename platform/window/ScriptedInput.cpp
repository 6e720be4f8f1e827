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
    constexpr std::size_t kPieceBytes = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
    while (!text.empty()) {
        std::size_t piece = std::min(text.size(), kPieceBytes);
        // A piece ends before a UTF-8 continuation byte, never inside a character.
        while (piece < text.size() && piece > 0 && (static_cast<unsigned char>(text[piece]) & 0xC0) == 0x80) {
            --piece;
        }
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
        text.substr(0, piece).copy(event.text.text, piece);
        if (SDL_PushEvent(&event) != 1) {
            return false;
        }
        text.remove_prefix(piece);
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
