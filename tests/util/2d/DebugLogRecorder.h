#pragma once

#include "util/DebugLog.h"

#include <algorithm>
#include <string>
#include <vector>

namespace util2dtest {

// Keeps the debug log's lines while it lives.
class DebugLogRecorder : public QN_Util::DebugLogSink {
public:
    DebugLogRecorder() { QN_Util::debugLogSink.Install(*this); }
    ~DebugLogRecorder() override { QN_Util::debugLogSink.Remove(*this); }
    DebugLogRecorder(const DebugLogRecorder&) = delete;
    DebugLogRecorder& operator=(const DebugLogRecorder&) = delete;

    void DebugLogLine(const QN_Util::String& line) override { lines.emplace_back(line.ToChars()); }

    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // Lines that start with `prefix`.
    std::size_t Count(const std::string& prefix) const {
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&prefix](const std::string& line) { return line.starts_with(prefix); }));
    }

    std::vector<std::string> lines;
};

} // namespace util2dtest
