#pragma once

#include <optional>
#include <string>

namespace platform::registry {

// The install folder the Windows installer recorded, here taken from TAVO_INSTALL_PATH. No value when the
// variable is unset or empty: the program then stays in the current folder.
std::optional<std::string> ReadInstallPath();

} // namespace platform::registry
