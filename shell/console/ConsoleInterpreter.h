#pragma once

#include "shell/console/ConsoleCommands.h"

#include <cstdint>
#include <functional>
#include <string>

namespace shell {

// The word and argument of a command line, split in place: the word's terminator is written over the space that ends
// it. A line of nothing but spaces has no word.
struct CommandLineParts {
    char* word = nullptr;
    const char* argument = nullptr; // everything after that one space, or null when nothing follows
};
CommandLineParts SplitCommandLine(char* line);

// The entry of that exact word, or null.
const ConsoleCommand* FindConsoleCommand(const ConsoleCommand* table, const char* word);

// The help listing: every name of the table in columns of the longest name plus four rounded down to a multiple of
// four, a line break before the next column would reach the console's width less two, and a final line break.
void ListConsoleCommands(const ConsoleCommand* table, std::int32_t consoleWidth,
                         const std::function<void(const std::string&)>& print);

} // namespace shell
