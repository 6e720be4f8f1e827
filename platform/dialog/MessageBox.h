#pragma once

#include <string_view>

namespace platform::dialog {

enum class MessageBoxIcon { Error, Warning, Information };

// A modal box with one OK button, caption and text as the caller gives them. The text always goes to
// stderr too. With TAVO_MESSAGEBOX=log nothing is shown (tests, CI: no run may wait for a person). Where the system
// cannot show the box, the fallback shows it; without one the call returns at once as if OK had been pressed.
void ShowMessageBox(std::string_view caption, std::string_view text, MessageBoxIcon icon);

// Shows the box where the system's cannot be shown (an X server without the fonts its boxes need), returning once
// the player has read it. The program sets one once it has a window of its own to draw it in; null sets none.
using MessageBoxFallback = void (*)(std::string_view caption, std::string_view text);
void SetMessageBoxFallback(MessageBoxFallback fallback);

} // namespace platform::dialog
