/*
 * Appends console lines to a fixed table until it is full.
 */
#include "shell/base/SharedState.h"

namespace shell {

bool ConsoleLineTable::Add(std::string_view line) {
    if (count_ == kLines) {
        return false;
    }
    lines_[count_++] = std::string(line.substr(0, kLineSize - 1));
    return true;
}

} // namespace shell
