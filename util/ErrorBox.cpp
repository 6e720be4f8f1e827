/*
 * Looks the product word up in the string table on each call, builds the caption from it and shows
 * the text with the error icon.
 */
#include "util/ErrorBox.h"

#include "platform/dialog/MessageBox.h"
#include "util/String.h"

#include <string>

namespace QN_Util {

namespace {
constexpr int kProductWordId = 1;
}

void ShowErrorBox(std::string_view text) {
    const std::string caption = std::string(String::FromResource(kProductWordId).ToChars()) + " Application Error";
    platform::dialog::ShowMessageBox(caption, text, platform::dialog::MessageBoxIcon::Error);
}

} // namespace QN_Util
