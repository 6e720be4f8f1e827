#pragma once

#include "util/DebugLog.h"

#include <algorithm>
#include <string>
#include <vector>

namespace util2dtest {

// Keeps the lines of a debug log (the utility library's unless told another) while it lives.
class DebugLogRecorder : public QN_Util::DebugLogSink {
public:
    explicit DebugLogRecorder(QN_Util::Installed<QN_Util::DebugLogSink>& log = QN_Util::debugLogSink) : log_(log) {
        log_.Install(*this);
    }
    ~DebugLogRecorder() override { log_.Remove(*this); }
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

private:
    QN_Util::Installed<QN_Util::DebugLogSink>& log_;
};

} // namespace util2dtest
