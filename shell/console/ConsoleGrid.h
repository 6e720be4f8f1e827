#pragma once

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/world/toolkits/Charset.h"
#include "shell/console/ConsoleBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace shell {

// What the game's console and the drop-down console share: the cell grid, the character rules, Tab completion, the
// history and the blinking cursor. Both records name these fields alike.

constexpr std::int32_t kConsoleTabStop = 8;
constexpr std::int32_t kConsoleBlinkFrames = 10;

// One block of the engine's memory for the record and its empty cells: the record zeroed but for its size, its cells
// and the blink period. Null for a size of 0 or when the memory cannot be had.
template <class Console>
Console* ConsoleAllocateBlock(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    void* block = engine::EngineMalloc(sizeof(Console) + cells);
    if (block == nullptr) {
        return nullptr;
    }
    auto* console = new (block) Console{};
    console->cursorBlinkFrames = kConsoleBlinkFrames;
    console->width = width;
    console->height = height;
    console->cells = static_cast<char*>(block) + sizeof(Console);
    std::memset(console->cells, 0, cells);
    return console;
}

template <class Console>
char* ConsoleRow(Console& console, std::int32_t row) {
    return console.cells + static_cast<std::ptrdiff_t>(row) * console.width;
}

// The row's text: its cells up to the first empty one.
template <class Console>
std::string ConsoleRowText(Console& console, std::int32_t row) {
    const char* cells = ConsoleRow(console, row);
    return std::string(cells, strnlen(cells, static_cast<std::size_t>(console.width)));
}

// Rows first + 1 to n - 1 move up by one and row n - 1 is emptied.
template <class Console>
void ConsoleScrollRows(Console& console, std::int32_t first, std::int32_t n) {
    n = std::min(n, console.height);
    if (n <= first) {
        return;
    }
    const auto width = static_cast<std::size_t>(console.width);
    std::memmove(ConsoleRow(console, first), ConsoleRow(console, first + 1),
                 width * static_cast<std::size_t>(n - 1 - first));
    std::memset(ConsoleRow(console, n - 1), 0, width);
}

// Tab completion of the word before the cursor to the first name that begins with it. False when there is no word to
// complete or no name fits it.
template <class Console>
bool ConsoleCompleteWord(Console& console, const char* const* names) {
    char* cells = ConsoleRow(console, console.row);
    cells[console.column] = 0;
    const std::string text = ConsoleRowText(console, console.row);
    const std::size_t space = text.rfind(' ');
    std::size_t start = 0;
    if (space != std::string::npos) {
        start = space + 1;
    } else if (text.size() != static_cast<std::size_t>(console.column)) {
        return false;
    }
    const std::string word = text.substr(start);
    for (const char* const* name = names; *name != nullptr; ++name) {
        if (std::strncmp(*name, word.c_str(), word.size()) != 0) {
            continue;
        }
        // The completed text ends in the row's last cell at the latest.
        const std::size_t room = static_cast<std::size_t>(console.width) - 1 - start;
        const std::size_t length = std::min(std::strlen(*name), room);
        std::memcpy(cells + start, *name, length);
        cells[start + length] = 0;
        console.column = static_cast<std::int32_t>(start + length);
        return true;
    }
    return false;
}

// One character into the grid at the cursor. Scrolling moves the rows from `scrollTop` on.
template <class Console>
void ConsolePutCharacter(Console& console, char character, const char* const* names, std::int32_t scrollTop,
                         bool tabStopWithoutCompletion) {
    char* cells = ConsoleRow(console, console.row);
    const auto newRow = [&] {
        console.column = 0;
        ++console.row;
        while (console.row >= console.height) {
            ConsoleScrollRows(console, scrollTop, console.height);
            --console.row;
        }
    };
    switch (character) {
        case kConsoleBackspace:
            if (console.column > 0) {
                --console.column;
            }
            cells[console.column] = ' ';
            return;
        case kConsoleTab: {
            const bool completing = console.column > 0 && names != nullptr;
            if (completing && (ConsoleCompleteWord(console, names) || !tabStopWithoutCompletion)) {
                return;
            }
            console.column = (console.column / kConsoleTabStop + 1) * kConsoleTabStop;
            if (console.column >= console.width) {
                console.column = 0;
            }
            return;
        }
        case kConsoleLineFeed:
        case kConsoleReturn:
            cells[console.column] = 0;
            newRow();
            return;
        case kConsoleDelete:
            return;
        default:
            cells[console.column] = character;
            if (++console.column >= console.width) {
                newRow();
            }
    }
}

// Recalls the previous or the next history line into the cursor's row. An empty line is refused, except the one
// at historyWrite when stepping forward (or back, where `emptyBackAtWrite` allows it).
template <class Console>
void ConsoleRecallHistory(Console& console, bool back, bool emptyBackAtWrite) {
    if (console.historyCapacity <= 0) {
        return;
    }
    std::int32_t line = console.historyBrowse + (back ? -1 : 1);
    if (line < 0) {
        line = console.historyCapacity - 1;
    } else if (line >= console.historyCapacity) {
        line = 0;
    }
    const char* recalled = console.history + static_cast<std::ptrdiff_t>(line) * console.width;
    const bool acceptEmpty = line == console.historyWrite && (!back || emptyBackAtWrite);
    if (recalled[0] == 0 && !acceptEmpty) {
        return;
    }
    char* cells = ConsoleRow(console, console.row);
    const std::size_t length = strnlen(recalled, static_cast<std::size_t>(console.width) - 1);
    std::memset(cells, 0, static_cast<std::size_t>(console.width));
    std::memcpy(cells, recalled, length);
    console.column = static_cast<std::int32_t>(length);
    console.historyBrowse = line;
}

// A completed, non-empty line joins the history.
template <class Console>
void ConsoleStoreHistory(Console& console, const std::string& line) {
    if (console.historyCapacity <= 0 || line.empty()) {
        return;
    }
    char* stored = console.history + static_cast<std::ptrdiff_t>(console.historyWrite) * console.width;
    const std::size_t length = std::min(line.size(), static_cast<std::size_t>(console.width) - 1);
    std::memcpy(stored, line.data(), length);
    stored[length] = 0;
    console.historyWrite = (console.historyWrite + 1) % console.historyCapacity;
    console.history[static_cast<std::ptrdiff_t>(console.historyWrite) * console.width] = 0;
    console.historyBrowse = console.historyWrite;
}

// The line a carriage return completed: the row above the cursor.
template <class Console>
std::string ConsoleCompletedLine(Console& console) {
    return console.row > 0 ? ConsoleRowText(console, console.row - 1) : std::string();
}

// The underscore at the cursor's cell in the second half of each blink period.
template <class Console>
void ConsoleDrawCursor(Console& console, std::int32_t x, std::int32_t y) {
    ++console.cursorBlinkCount;
    if (console.cursorBlinkCount > console.cursorBlinkFrames / 2) {
        engine::CharsetPrint(console.charset, "_", x + console.column * kConsoleCellWidth,
                             y + console.row * kConsoleCellHeight);
    }
    if (console.cursorBlinkCount > console.cursorBlinkFrames) {
        console.cursorBlinkCount = 0;
    }
}

template <class Console>
void ConsoleReleaseHistory(Console& console) {
    engine::EngineFree(console.history);
    console.history = nullptr;
    console.historyCapacity = 0;
    console.historyWrite = 0;
    console.historyBrowse = 0;
}

// `lines` empty lines, replacing any history the console had; false when the memory cannot be had.
template <class Console>
bool ConsoleAllocateHistory(Console& console, std::int32_t lines) {
    if (lines <= 0) {
        return false;
    }
    auto* history = static_cast<char*>(
        engine::EngineCalloc(static_cast<std::size_t>(lines) * static_cast<std::size_t>(console.width), 1));
    if (history == nullptr) {
        return false;
    }
    ConsoleReleaseHistory(console);
    console.history = history;
    console.historyCapacity = lines;
    return true;
}

} // namespace shell
