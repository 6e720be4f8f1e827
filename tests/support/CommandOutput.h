#pragma once

#include <string>

namespace testsupport {

struct CommandOutput {
    // The exit status; -1 when the command could not run or did not exit by itself.
    int status = -1;
    // Standard output and standard error together.
    std::string text;
};

// Runs a shell command line to its end, in this program's environment less a preloaded library (LD_PRELOAD).
CommandOutput RunCommand(const std::string& command);
// The text in single quotes for the shell (the text holds none).
std::string ShellQuoted(const std::string& text);

} // namespace testsupport
