/*
 * Formats a printf-style message into a fixed stack buffer and sends it on, doing no formatting
 * while debug output is disabled.
 */
#include "world/WorldDebug.h"

#include "platform/debug/DebugOutput.h"

#include <cstdarg>
#include <cstdio>

void WorldDebug(const char* format, ...) {
    if (!platform::debug::DebugOutputEnabled()) {
        return;
    }
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    platform::debug::DebugOutput(line);
}
