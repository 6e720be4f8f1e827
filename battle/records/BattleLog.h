#pragma once

#include "util/DebugLog.h"

#include <string>

namespace battle {

// The battle's diagnostic lines (a table full, a removal that found nothing to remove): the debugger output, and
// the sink tests install to read them.
inline QN_Util::Installed<QN_Util::DebugLogSink> battleLogSink;

void BattleLog(const std::string& line);

} // namespace battle
