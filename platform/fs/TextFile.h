#pragma once

#include "platform/fs/FileSystem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

// Reads text files written on Windows or elsewhere: a line ends at LF, and a CR just before it (or at the
// end of the file) is dropped, so neither ever reaches the caller. Lines of any length are read whole.
class TextFile {
public:
    bool Open(std::string_view name, Origin origin = Origin::Outside);
    bool IsOpen() const { return file_ != nullptr; }

    // The next line without its ending; false at the end of the file.
    bool ReadLine(std::string& line);

private:
    FilePtr file_;
};

// Every line of a text file, or nothing when it cannot be opened.
std::optional<std::vector<std::string>> ReadTextLines(std::string_view name, Origin origin = Origin::Outside);

} // namespace platform::fs
