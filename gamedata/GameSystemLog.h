#pragma once

#include "util/DebugLog.h"
#include "util/Installed.h"
#include "util/String.h"

namespace RV_GameSystem {

// The game system's debug log ("GSDebug.txt" in the original layout, which no file ever kept): lines such as
// "GS Warning: ..." go to the debugger output, and to a sink while one is installed (tests read them there).
inline QN_Util::Installed<QN_Util::DebugLogSink> gameSystemLogSink;

void GameSystemLog(const QN_Util::String& line);

// The log as the loaders name it: "GSDebug.txt", whose lines go where GameSystemLog sends them.
class GSDebugLog {
public:
    static constexpr const char* kName = "GSDebug.txt";
    const char* GetName() const { return kName; }
    void Write(const QN_Util::String& line) const { GameSystemLog(line); }
};

const GSDebugLog& GetGSDebugLog();

} // namespace RV_GameSystem
