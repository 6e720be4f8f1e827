#pragma once

#include <cstdint>

namespace QN_Util {

// Times one step of loading a battle, from construction to destruction, and writes "Load: <step> <n> ms" to the
// debug log then, so that a slow load shows where its time went (TAVO_DEBUG=1). Reads the clock only: what it times
// runs alike with or without the log.
class LoadPhaseLog {
public:
    explicit LoadPhaseLog(const char* step);
    ~LoadPhaseLog();
    LoadPhaseLog(const LoadPhaseLog&) = delete;
    LoadPhaseLog& operator=(const LoadPhaseLog&) = delete;

private:
    const char* step_;
    std::uint64_t start_;
};

} // namespace QN_Util
