#pragma once

#include "util/Installed.h"
#include "util/String.h"

namespace QN_Util {

// The utility library's debug log: the diagnostic lines of the 2D layer (remarks, warnings, errors). No file
// keeps them; they go to the debugger output, and to a sink when one is installed.
class DebugLogSink {
public:
    virtual ~DebugLogSink() = default;
    virtual void DebugLogLine(const String& line) = 0;
};

// Tests install a sink to read the lines; without one they go to the debugger output only.
inline Installed<DebugLogSink> debugLogSink;

void DebugLog(const String& line);

// A diagnostic line of any of the program's debug logs: to the log's sink while one is installed, and to the
// debugger output.
void LogLine(const Installed<DebugLogSink>& holder, const String& line);
// Whether a line of that log goes anywhere: a line costly to make is made only then.
bool LogRead(const Installed<DebugLogSink>& holder);

} // namespace QN_Util
