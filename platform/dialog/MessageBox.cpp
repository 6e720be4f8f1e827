/*
 * Logs each message to stderr, then shows it through SDL unless the environment asks for logging
 * only; when SDL fails, the registered fallback is called.
 */
#include "platform/dialog/MessageBox.h"

#include <SDL_messagebox.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::dialog {
namespace {

MessageBoxFallback fallback = nullptr;

bool OnlyLogged() {
    const char* mode = std::getenv("TAVO_MESSAGEBOX");
    return mode != nullptr && std::string_view(mode) == "log";
}

Uint32 SdlFlagsFor(MessageBoxIcon icon) {
    switch (icon) {
        case MessageBoxIcon::Error:
            return SDL_MESSAGEBOX_ERROR;
        case MessageBoxIcon::Warning:
            return SDL_MESSAGEBOX_WARNING;
        case MessageBoxIcon::Information:
            // Leaves the switch for the return below, which also serves a value outside the enum.
            break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

} // namespace

void ShowMessageBox(std::string_view caption, std::string_view text, MessageBoxIcon icon) {
    // A string_view need not end in a null character, which fprintf and SDL rely on, so both texts
    // are copied.
    const std::string captionText(caption);
    const std::string bodyText(text);
    std::fprintf(stderr, "[%s] %s\n", captionText.c_str(), bodyText.c_str());
    if (OnlyLogged()) {
        return;
    }
    if (SDL_ShowSimpleMessageBox(SdlFlagsFor(icon), captionText.c_str(), bodyText.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "The system's message box cannot be shown: %s\n", SDL_GetError());
        if (fallback != nullptr) {
            // Receives the caller's views, not the copies.
            fallback(caption, text);
        }
    }
}

void SetMessageBoxFallback(MessageBoxFallback shownInstead) {
    fallback = shownInstead;
}

} // namespace platform::dialog
