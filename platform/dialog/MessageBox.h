#pragma once

#include <string_view>

namespace platform::dialog {

enum class MessageBoxIcon { Error, Warning, Information };

// A modal box with one OK button, caption and text as the caller gives them. The text always goes to
// stderr too. With TAVO_MESSAGEBOX=log nothing is shown (tests, CI: no run may wait for a person), and
// where no box can be shown the call returns at once as if OK had been pressed.
void ShowMessageBox(std::string_view caption, std::string_view text, MessageBoxIcon icon);

} // namespace platform::dialog
