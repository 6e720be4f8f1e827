#pragma once

#include "platform/fs/FileSystem.h"

#include <string>
#include <string_view>

namespace QN_Util {

// A plain text log: created afresh when opened, one line per message, each cut to fit 100 bytes with its
// CR LF ending. A log that cannot be created stays closed and ignores what is written to it.
class TextLog {
public:
    TextLog(std::string fileName, std::string openLine, std::string closeLine);

    void Open();
    void Write(std::string_view message);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

    // A disabled log neither opens, writes nor closes.
    void SetEnabled(bool enabled) { enabled_ = enabled; }

private:
    std::string fileName_;
    std::string openLine_;
    std::string closeLine_;
    bool enabled_ = true;
    platform::fs::FilePtr file_;
};

} // namespace QN_Util
