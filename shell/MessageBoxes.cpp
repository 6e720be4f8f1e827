/*
 * Shows a box and then empties the matching shared string; the clearing comes last because `text`
 * may be a view into that very string.
 */
#include "shell/MessageBoxes.h"

#include "platform/dialog/MessageBox.h"

namespace shell {

void ShowError(std::string_view text) {
    platform::dialog::ShowMessageBox(kErrorCaption, text, platform::dialog::MessageBoxIcon::Error);
    ErrorText.clear();
}

void ShowWarning(std::string_view text) {
    platform::dialog::ShowMessageBox(kWarningCaption, text, platform::dialog::MessageBoxIcon::Warning);
    WarningText.clear();
}

} // namespace shell
