#include "util/NetLog.h"

namespace QN_Util {

void NetLog(const String& line) {
    LogLine(netLogSink, line);
}

} // namespace QN_Util
