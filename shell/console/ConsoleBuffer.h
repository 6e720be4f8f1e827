#pragma once

#include "engine/core/image/Image.h"
#include "engine/world/toolkits/Charset.h"

#include <cstdint>
#include <optional>
#include <string>

namespace shell {

struct ConsoleBuffer;
using ConsoleRenderCallback = std::int32_t (*)(ConsoleBuffer* console, std::int32_t flag, void* data);

// A grid of character cells drawn with a character set: printed text wraps and scrolls upward, the last row serves
// as the input line, Tab completes command names, and an optional history recalls earlier lines. One block holds the
// record and its cells.
struct ConsoleBuffer {
    std::int32_t cursorBlinkCount;
    std::int32_t cursorBlinkFrames; // the cursor's blink period in drawn frames
    std::int32_t column;
    std::int32_t row;
    std::int32_t width;
    std::int32_t height;
    engine::Charset* charset;
    ConsoleRenderCallback renderCallback;
    void* renderCallbackData;
    char* cells; // width x height, row by row, right after the record; 0 is an empty cell
    std::int32_t historyCapacity;
    std::int32_t historyWrite;
    std::int32_t historyBrowse;
    char* history;                      // historyCapacity lines of width bytes, each zero-terminated
    const char* const* completionNames; // null-terminated, or null
};

// A cell is drawn this large.
constexpr std::int32_t kConsoleCellWidth = 8;
constexpr std::int32_t kConsoleCellHeight = 14;
// The characters the console handles itself.
constexpr char kConsoleBackspace = 8;
constexpr char kConsoleTab = 9;
constexpr char kConsoleLineFeed = 10;
constexpr char kConsoleReturn = 13;
constexpr char kConsoleDelete = 127;
constexpr std::uint8_t kConsoleHistoryBack = 147;
constexpr std::uint8_t kConsoleHistoryForward = 148;

// Null when the memory or the character set cannot be had.
ConsoleBuffer* ConsoleCreate(std::int32_t width, std::int32_t height, ConsoleRenderCallback callback, void* data);
void ConsoleDestroy(ConsoleBuffer* console);
// Every cell empty, the cursor at the top left.
void ConsoleClear(ConsoleBuffer* console);
// Rows 1 to n - 1 move up one row and row n - 1 is emptied; rows from n on stay.
void ConsoleScroll(ConsoleBuffer* console, std::int32_t n);
void ConsoleSetColors(ConsoleBuffer* console, const engine::Rgba* foreground, const engine::Rgba* background);
// The list is kept, not copied.
void ConsoleSetCompletionNames(ConsoleBuffer* console, const char* const* names);
bool ConsoleCreateHistory(ConsoleBuffer* console, std::int32_t lines);
void ConsoleFreeHistory(ConsoleBuffer* console);

void ConsolePutChar(ConsoleBuffer* console, char character);
void ConsolePutString(ConsoleBuffer* console, const char* text);
// Into the row above the input line, which stays as it is.
void ConsolePrintAboveInput(ConsoleBuffer* console, const char* text);
// A typed character: the completed line once a carriage return ends it, else nothing.
std::optional<std::string> ConsoleKeyInput(ConsoleBuffer* console, char character);

void ConsoleRenderAt(ConsoleBuffer* console, std::int32_t x, std::int32_t y);
void ConsoleRender(ConsoleBuffer* console);
struct ConsolePixelSize {
    std::int32_t width;
    std::int32_t height;
};
ConsolePixelSize ConsoleGetPixelSize(const ConsoleBuffer* console);
std::int32_t ConsoleRequestRender(ConsoleBuffer* console, std::int32_t flag);
// With the flag set, draws the console into the raster given as data, when it can be made the render target.
std::int32_t ConsoleDefaultRender(ConsoleBuffer* console, std::int32_t flag, void* raster);

} // namespace shell
