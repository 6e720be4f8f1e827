/*
 * Writes a log through one file handle, which also serves as the open state. Open creates the file
 * and writes the opening line, Write appends, and Close writes the closing line while the handle
 * is still there, then drops it.
 */
#include "util/TextLog.h"

#include <cstdio>

namespace QN_Util {
namespace {

// 97 characters, CR and LF fill a line buffer of 100 bytes with its terminating zero.
constexpr std::size_t kMaxMessage = 97;

} // namespace

TextLog::TextLog(std::string fileName, std::string openLine, std::string closeLine)
    : fileName_(std::move(fileName)), openLine_(std::move(openLine)), closeLine_(std::move(closeLine)) {}

void TextLog::Open() {
    if (!enabled_) {
        return;
    }
    file_ = platform::fs::OpenFile(fileName_, "wb");
    Write(openLine_);
}

void TextLog::Write(std::string_view message) {
    if (!enabled_ || !file_) {
        return;
    }
    // An empty message becomes a lone line feed, without the carriage return.
    const std::string line = message.empty() ? std::string("\n") : std::string(message.substr(0, kMaxMessage)) + "\r\n";
    std::fwrite(line.data(), 1, line.size(), file_.get());
}

void TextLog::Close() {
    if (!enabled_ || !file_) {
        return;
    }
    Write(closeLine_);
    file_.reset();
}

} // namespace QN_Util
