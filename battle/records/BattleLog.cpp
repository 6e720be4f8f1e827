/*
 * Converts a diagnostic line to the utility string and hands it to LogLine with battleLogSink.
 */
#include "battle/records/BattleLog.h"

namespace battle {

void BattleLog(const std::string& line) {
    QN_Util::LogLine(battleLogSink, QN_Util::String(line.c_str()));
}

} // namespace battle
