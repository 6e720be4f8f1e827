#pragma once

#include <string_view>

namespace platform::debug {

// The debugger's output window: lines go to stderr when TAVO_DEBUG=1, nowhere otherwise.
void DebugOutput(std::string_view text);
bool DebugOutputEnabled();

} // namespace platform::debug
