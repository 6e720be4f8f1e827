/*
 * Takes a counter reading at construction and logs the difference, in milliseconds, at
 * destruction.
 */
#include "util/LoadPhaseLog.h"

#include "platform/timer/Clock.h"
#include "util/DebugLog.h"
#include "util/PerformanceTimer.h"

#include <string>

namespace QN_Util {

// Only the pointer is kept, so the step's text must outlive this object, as a string literal does.
LoadPhaseLog::LoadPhaseLog(const char* step) : step_(step), start_(platform::timer::PerformanceCounter()) {}

LoadPhaseLog::~LoadPhaseLog() {
    if (!LogRead(debugLogSink)) {
        return;
    }
    const std::int64_t elapsed =
        CounterToMilliseconds(platform::timer::PerformanceCounter() - start_, platform::timer::PerformanceFrequency());
    DebugLog(String(("Load: " + std::string(step_) + " " + std::to_string(elapsed) + " ms").c_str()));
}

} // namespace QN_Util
