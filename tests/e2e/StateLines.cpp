/*
 * Each query first takes in the lines appended since the previous one, keeping the file position,
 * the newest line and the steps at which the screen changed between queries.
 */
#include "tests/e2e/StateLines.h"

#include <fstream>

namespace e2e {

std::string StateLines::Last() {
    ReadNewLines();
    const std::size_t colon = last_.find(": ");
    return colon == std::string::npos ? std::string() : last_.substr(colon + 2);
}

std::int32_t StateLines::LastStep() {
    ReadNewLines();
    return lastStep_;
}

std::vector<std::int32_t> StateLines::EntrySteps(std::int32_t screen) {
    ReadNewLines();
    const auto found = entries_.find(screen);
    return found != entries_.end() ? found->second : std::vector<std::int32_t>{};
}

void StateLines::ReadNewLines() {
    std::ifstream file(path_, std::ios::binary);
    file.seekg(read_);
    // Only whole lines: the run may be writing the last one.
    for (std::string line; std::getline(file, line) && !file.eof();) {
        // The extra 1 is the newline that getline drops, so the next read begins exactly at the
        // following line.
        read_ += static_cast<std::streamoff>(line.size()) + 1;
        Take(line);
    }
}

void StateLines::Take(const std::string& line) {
    last_ = line;
    lastStep_ = std::stoi(line.substr(std::string("step ").size()));
    static const std::string kScreen = ", screen ";
    const std::size_t at = line.find(kScreen);
    if (at == std::string::npos) {
        return;
    }
    const std::int32_t screen = std::stoi(line.substr(at + kScreen.size()));
    // Lines repeating a screen add nothing: screens 3, 3, 5, 3 at steps 1 to 4 give 3 the entries
    // 1 and 4.
    if (screen != screen_) {
        entries_[screen].push_back(lastStep_);
        screen_ = screen;
    }
}

} // namespace e2e
