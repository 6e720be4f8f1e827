/*
 * Hands each line to the installed sink and, independently of that, to the debugger output when it
 * is enabled.
 */
#include "util/DebugLog.h"

#include "platform/debug/DebugOutput.h"

#include <string>

namespace QN_Util {

void DebugLog(const String& line) {
    LogLine(debugLogSink, line);
}

void LogLine(const Installed<DebugLogSink>& holder, const String& line) {
    if (DebugLogSink* sink = holder.Get()) {
        sink->DebugLogLine(line);
    }
    if (platform::debug::DebugOutputEnabled()) {
        platform::debug::DebugOutput(std::string(line.ToChars()) + "\n");
    }
}

bool LogRead(const Installed<DebugLogSink>& holder) {
    // Has to test the same outlets as LogLine, or callers would skip lines that would have been
    // read.
    return holder.Get() != nullptr || platform::debug::DebugOutputEnabled();
}

} // namespace QN_Util
