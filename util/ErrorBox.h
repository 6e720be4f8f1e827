#pragma once

#include <string_view>

namespace QN_Util {

// The program's error box: captioned "<product> Application Error", where the product word is the string
// table's first text.
void ShowErrorBox(std::string_view text);

} // namespace QN_Util
