#pragma once

#include "engine/core/image/Image.h"
#include "engine/world/toolkits/Charset.h"
#include "shell/console/ConsoleCommands.h"

#include <cstdint>
#include <optional>
#include <string>

namespace shell {

struct DropConsole;
using DropConsoleRenderCallback = void (*)(DropConsole* console, void* data);

// A console that slides down from the top of the screen and back up, centred across it, with its own command table
// (starting with "help" and "quit"), its own history made on demand, and rows at the top that never scroll. One
// block holds the record and its cells. Nothing in the game makes one.
struct DropConsole {
    std::int32_t mode; // DropConsoleMode
    std::int32_t cursorBlinkCount;
    std::int32_t cursorBlinkFrames;
    std::int32_t column;
    std::int32_t row;
    std::int32_t width;
    std::int32_t height;
    std::int32_t scrollTop;   // rows above it never move
    std::int32_t slideOffset; // drawing position: minus the pixel height when hidden, 0 when down
    engine::Charset* charset;
    DropConsoleRenderCallback renderCallback;
    void* renderCallbackData;
    char* cells;
    std::int32_t historyCapacity;
    std::int32_t historyWrite;
    std::int32_t historyBrowse;
    char* history;
    std::int32_t commandCount;
    ConsoleCommand* commands; // commandCount entries and the terminating one; the console owns every name
};

enum DropConsoleMode : std::int32_t {
    DropConsoleShownIdle = 0, // shown, not taking keys
    DropConsoleHidden = 1,    // hidden or sliding up
    DropConsoleShown = 2,     // shown and taking keys
};

inline constexpr std::int32_t kDropConsoleHistoryLines = 8;
inline constexpr std::size_t kDropConsoleMessageSize = 128;

// The console whose command is running; null otherwise.
inline DropConsole* ExecutingConsole = nullptr;

// Given colours become the defaults for this and later consoles. Null when memory or the charset cannot be had.
DropConsole* DropConsoleCreate(std::int32_t width, std::int32_t height, const engine::Rgba* foreground,
                               const engine::Rgba* background, DropConsoleRenderCallback callback, void* data);
void DropConsoleDestroy(DropConsole* console);
void DropConsoleSetMode(DropConsole* console, std::int32_t mode);
std::int32_t DropConsoleGetMode(const DropConsole* console);
void DropConsoleSetColors(DropConsole* console, const engine::Rgba* foreground, const engine::Rgba* background);

// False for a missing console, name or handler, or when memory runs out.
bool DropConsoleAddCommand(DropConsole* console, const char* name, ConsoleHandler handler);
// The first entry of that exact name gives way to the last one; false when none matched.
bool DropConsoleRemoveCommand(DropConsole* console, const char* name);

// Every cell empty, the cursor at the start of the last row.
void DropConsoleClear(DropConsole* console);
void DropConsoleClearRow(DropConsole* console, std::int32_t row);
void DropConsoleClearToEndOfRow(DropConsole* console, std::int32_t row);
// Accepted for 0 to height - 2 only.
bool DropConsoleSetScrollTop(DropConsole* console, std::int32_t row);
std::int32_t DropConsoleGetScrollTop(const DropConsole* console);
// Rows scrollTop + 1 to n - 1 move up by one and row n - 1 is emptied.
void DropConsoleScroll(DropConsole* console, std::int32_t n);

void DropConsolePutChar(DropConsole* console, char character);
void DropConsolePutString(DropConsole* console, const char* text);
// The row emptied and the text put from that column; the cursor keeps its place. False for a row outside.
bool DropConsolePrintAt(DropConsole* console, const char* text, std::int32_t column, std::int32_t row);
bool DropConsolePrintAtRowStart(DropConsole* console, const char* text, std::int32_t row);
// Into the row above the input line, scrolling the rows from scrollTop.
void DropConsolePrintStatus(DropConsole* console, const char* text);
void DropConsolePrintf(DropConsole* console, const char* format, ...) __attribute__((format(printf, 2, 3)));

bool DropConsoleCreateHistory(DropConsole* console, std::int32_t lines);
void DropConsoleFreeHistory(DropConsole* console);
void DropConsoleHistoryBack(DropConsole* console);
void DropConsoleHistoryForward(DropConsole* console);

// Runs the line through the console's own table; true when a command ran.
bool DropConsoleExecute(DropConsole* console, char* line);
// One frame: the key typed in it (kDropConsoleNoKey for none) and whether to draw. The line a carriage return
// completed, or nothing.
inline constexpr std::int32_t kDropConsoleNoKey = -1;
std::optional<std::string> DropConsoleUpdate(DropConsole* console, std::int32_t key, bool draw);

struct DropConsolePixelSize {
    std::int32_t width;
    std::int32_t height;
};
DropConsolePixelSize DropConsoleGetPixelSize(const DropConsole* console);
void DropConsoleRequestRender(DropConsole* console);
// Centred across the current camera's raster, at the slide offset.
void DropConsoleDefaultRender(DropConsole* console, void* data);
void DropConsoleRenderAt(DropConsole* console, std::int32_t x, std::int32_t y);

// The built-in commands.
void DropConsoleHelp(const char* argument);
void DropConsoleQuit(const char* argument);

} // namespace shell
