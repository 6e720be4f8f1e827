/*
 * Writes debug text to stderr as given, adding no newline, when the environment turns it on.
 */
#include "platform/debug/DebugOutput.h"

#include <cstdio>
#include <cstdlib>

namespace platform::debug {

bool DebugOutputEnabled() {
    // Evaluated once, on the first call; later changes to the variable go unnoticed.
    static const bool enabled = [] {
        const char* flag = std::getenv("TAVO_DEBUG");
        return flag != nullptr && std::string_view(flag) == "1";
    }();
    return enabled;
}

void DebugOutput(std::string_view text) {
    if (DebugOutputEnabled()) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

} // namespace platform::debug
