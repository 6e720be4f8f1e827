/*
 * Turns a typed line into a command call: the line is cut into a word and an argument, the word is
 * looked up by linear search, and the handler found gets the argument. Tables carry no length; an
 * entry with a null handler ends them, so a table without one would be read past its end. Cutting
 * writes into the buffer, which is why ExecuteConsoleLine works on a copy of its constant text.
 */
#include "shell/console/ConsoleInterpreter.h"

#include "shell/console/Console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace shell {
namespace {

constexpr std::size_t kColumnMargin = 4;
constexpr std::size_t kColumnMask = ~std::size_t{3};
constexpr std::int32_t kRightMargin = 2;
constexpr std::int32_t kDefaultWidth = 80;

} // namespace

CommandLineParts SplitCommandLine(char* line) {
    CommandLineParts parts;
    char* word = line;
    while (*word == ' ') {
        ++word;
    }
    if (*word == '\0') {
        return parts;
    }
    parts.word = word;
    char* end = std::strchr(word, ' ');
    if (end != nullptr) {
        *end = '\0';
        // "fps on" gives the argument "on", "fps " gives null, and a second space between the two
        // stays at the front of the argument.
        if (end[1] != '\0') {
            parts.argument = end + 1;
        }
    }
    return parts;
}

const ConsoleCommand* FindConsoleCommand(const ConsoleCommand* table, const char* word) {
    for (const ConsoleCommand* command = table; command->handler != nullptr; ++command) {
        if (std::strcmp(command->name, word) == 0) {
            return command;
        }
    }
    return nullptr;
}

void ListConsoleCommands(const ConsoleCommand* table, std::int32_t consoleWidth,
                         const std::function<void(const std::string&)>& print) {
    std::size_t longest = 0;
    for (const ConsoleCommand* command = table; command->handler != nullptr; ++command) {
        longest = std::max(longest, std::strlen(command->name));
    }
    // Rounding down after adding four still leaves one to four spaces behind the longest name: 7
    // gives 8, and 8 gives 12.
    const std::size_t column = (longest + kColumnMargin) & kColumnMask;
    std::size_t printed = 0;
    for (const ConsoleCommand* command = table; command->handler != nullptr; ++command) {
        std::string cell(command->name);
        cell.resize(std::max(cell.size(), column), ' ');
        print(cell);
        printed += column;
        // At width 80 and column 12 the limit is 78: after five cells 60 + 12 = 72 goes on, after
        // six 72 + 12 = 84 ends the row.
        if (static_cast<std::int64_t>(printed + column) >= consoleWidth - kRightMargin) {
            print("\n");
            printed = 0;
        }
    }
    print("\n");
}

void ExecuteConsoleCommand(char* line) {
    const CommandLineParts parts = SplitCommandLine(line);
    if (parts.word == nullptr) {
        return;
    }
    const ConsoleCommand* command = FindConsoleCommand(ConsoleCommandTable, parts.word);
    if (command == nullptr) {
        ConsolePrint("Unknown: <%s>\n", parts.word);
        return;
    }
    command->handler(parts.argument);
}

void ExecuteConsoleLine(const char* line) {
    if (line == nullptr) {
        return;
    }
    std::string copy(line);
    ExecuteConsoleCommand(copy.data());
}

void ConsoleHelp(const char*) {
    const ConsoleBuffer* console = TheConsole;
    ListConsoleCommands(ConsoleCommandTable, console != nullptr ? console->width : kDefaultWidth,
                        [](const std::string& text) { ConsolePrint("%s", text.c_str()); });
}

bool ParseOnOff(const char* argument) {
    // The match is exact, so "ON", or "on" with a trailing space, counts as off, as does null.
    return argument != nullptr && std::strcmp(argument, "on") == 0;
}

} // namespace shell
