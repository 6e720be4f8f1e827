/*
 * Binds the shared debug-log functions to the network's own sink.
 */
#include "util/NetLog.h"

namespace QN_Util {

void NetLog(const String& line) {
    LogLine(netLogSink, line);
}

bool NetLogRead() {
    return LogRead(netLogSink);
}

} // namespace QN_Util
