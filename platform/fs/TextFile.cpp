/*
 * Reads a text file byte by byte in binary mode, so line endings are handled in ReadLine alone;
 * ReadTextLines repeats it until it returns false.
 */
#include "platform/fs/TextFile.h"

namespace platform::fs {

bool TextFile::Open(std::string_view name, Origin origin) {
    file_ = OpenFile(name, "rb", origin);
    return IsOpen();
}

bool TextFile::ReadLine(std::string& line) {
    line.clear();
    if (!file_) {
        return false;
    }
    int c = 0;
    bool readAny = false;
    while ((c = std::fgetc(file_.get())) != EOF) {
        readAny = true;
        if (c == '\n') {
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    // An empty line still returns true, because its LF was read; "a" and an LF therefore give one
    // line and then the end.
    return readAny;
}

std::optional<std::vector<std::string>> ReadTextLines(std::string_view name, Origin origin) {
    TextFile file;
    if (!file.Open(name, origin)) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line)) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace platform::fs
