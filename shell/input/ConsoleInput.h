#pragma once

#include "util/Installed.h"

#include <string>

namespace shell {

// What the input devices hand the developer console: the characters typed while it is shown, and whole lines.
// The console installs itself when it starts.
class ConsoleInput {
public:
    virtual ~ConsoleInput() = default;
    virtual bool IsShown() const = 0;
    virtual void OnChar(char character) = 0;
    virtual void ExecuteLine(const std::string& line) = 0;
};

inline QN_Util::Installed<ConsoleInput> consoleInput;

} // namespace shell
