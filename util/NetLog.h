#pragma once

#include "util/DebugLog.h"
#include "util/Installed.h"
#include "util/String.h"

namespace QN_Util {

// The network's debug log ("NetDebug.txt" in the original layout, which no file ever kept): lines such as
// "Net Error: ..." go to the debugger output, and to a sink while one is installed (tests read them there).
inline Installed<DebugLogSink> netLogSink;

void NetLog(const String& line);
bool NetLogRead();

} // namespace QN_Util
