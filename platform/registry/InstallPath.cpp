/*
 * Reads the environment on each call and copies the value, so the result outlives later
 * environment changes.
 */
#include "platform/registry/InstallPath.h"

#include <cstdlib>

namespace platform::registry {

std::optional<std::string> ReadInstallPath() {
    const char* path = std::getenv("TAVO_INSTALL_PATH");
    if (path == nullptr || *path == '\0') {
        return std::nullopt;
    }
    return std::string(path);
}

} // namespace platform::registry
