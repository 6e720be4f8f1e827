/*
 * Passes lines to the shared sink; the log object itself keeps no state.
 */
#include "gamedata/GameSystemLog.h"

namespace RV_GameSystem {

void GameSystemLog(const QN_Util::String& line) {
    QN_Util::LogLine(gameSystemLogSink, line);
}

const GSDebugLog& GetGSDebugLog() {
    static const GSDebugLog log;
    return log;
}

} // namespace RV_GameSystem
