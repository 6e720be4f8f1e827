#pragma once

#include <string>
#include <string_view>

namespace shell {

inline constexpr const char* kErrorCaption = "TAVO Application Error";
inline constexpr const char* kWarningCaption = "TAVO Application Warning";

// Where callers compose the text of their next box; the box empties it.
inline std::string ErrorText;
inline std::string WarningText;

// A box captioned "TAVO Application Error" with the error icon; afterwards ErrorText is empty.
void ShowError(std::string_view text);
// The same captioned "TAVO Application Warning" with the exclamation icon; afterwards WarningText is empty.
void ShowWarning(std::string_view text);

} // namespace shell
