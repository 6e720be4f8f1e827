/*
 * Binds the shared grid templates to ConsoleBuffer, with scrolling over the whole grid. Printed
 * and typed characters both enter through ConsolePutChar, which moves the cursor, wraps and
 * scrolls; rendering then walks the cells and draws the cursor last. The record owns its character
 * set and history, but not the completion names.
 */
#include "shell/console/ConsoleBuffer.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/raster/Raster.h"
#include "shell/console/ConsoleGrid.h"

#include <cstring>

namespace shell {
namespace {

constexpr engine::Rgba kRed{255, 0, 0, 255};
constexpr engine::Rgba kTransparent{0, 0, 0, 0};
constexpr std::uint8_t kFirstDroppedCode = 128;
// A Tab after a word that no name fits leaves the cursor where it is, instead of jumping to the
// next tab stop.
constexpr bool kNoTabStopFallback = false;
constexpr std::int32_t kWholeConsole = 0;

} // namespace

ConsoleBuffer* ConsoleCreate(std::int32_t width, std::int32_t height, ConsoleRenderCallback callback, void* data) {
    ConsoleBuffer* console = ConsoleAllocateBlock<ConsoleBuffer>(width, height);
    if (console == nullptr) {
        return nullptr;
    }
    console->renderCallback = callback != nullptr ? callback : ConsoleDefaultRender;
    console->renderCallbackData = data;
    console->charset = engine::CharsetCreate(&kRed, &kTransparent);
    if (console->charset == nullptr) {
        // The cells share the record's block, so this one call releases both.
        engine::EngineFree(console);
        return nullptr;
    }
    return console;
}

void ConsoleDestroy(ConsoleBuffer* console) {
    if (console == nullptr) {
        return;
    }
    // The history and the character set are reached through the record, so they go before its
    // block.
    ConsoleFreeHistory(console);
    engine::CharsetDestroy(console->charset);
    engine::EngineFree(console);
}

void ConsoleClear(ConsoleBuffer* console) {
    std::memset(console->cells, 0,
                static_cast<std::size_t>(console->width) * static_cast<std::size_t>(console->height));
    console->column = 0;
    console->row = 0;
}

void ConsoleScroll(ConsoleBuffer* console, std::int32_t n) {
    ConsoleScrollRows(*console, kWholeConsole, n);
}

void ConsoleSetColors(ConsoleBuffer* console, const engine::Rgba* foreground, const engine::Rgba* background) {
    engine::CharsetSetColors(console->charset, foreground, background);
}

void ConsoleSetCompletionNames(ConsoleBuffer* console, const char* const* names) {
    console->completionNames = names;
}

bool ConsoleCreateHistory(ConsoleBuffer* console, std::int32_t lines) {
    // The new lines are allocated before the old ones are released, so a failure leaves the
    // earlier history usable.
    return ConsoleAllocateHistory(*console, lines);
}

void ConsoleFreeHistory(ConsoleBuffer* console) {
    ConsoleReleaseHistory(*console);
}

void ConsolePutChar(ConsoleBuffer* console, char character) {
    ConsolePutCharacter(*console, character, console->completionNames, kWholeConsole, kNoTabStopFallback);
}

void ConsolePutString(ConsoleBuffer* console, const char* text) {
    for (; *text != '\0'; ++text) {
        ConsolePutChar(console, *text);
    }
}

void ConsolePrintAboveInput(ConsoleBuffer* console, const char* text) {
    if (console->height < 2) {
        return;
    }
    const std::int32_t inputColumn = console->column;
    // With 16 rows this moves rows 1 to 14 up and empties row 14, while the input line in row 15
    // stays.
    ConsoleScroll(console, console->height - 1);
    console->column = 0;
    console->row = console->height - 2;
    // One row less while the text is put, so that it wraps and scrolls above the input line.
    --console->height;
    ConsolePutString(console, text);
    // The full height must be back before the cursor returns to the input line. Only the column
    // was saved, since that line is always the last row.
    ++console->height;
    console->row = console->height - 1;
    console->column = inputColumn;
}

std::optional<std::string> ConsoleKeyInput(ConsoleBuffer* console, char character) {
    // The code is compared unsigned, because a plain char may be negative for values such as 147
    // and 148.
    const auto code = static_cast<std::uint8_t>(character);
    if (console->historyCapacity > 0 && (code == kConsoleHistoryBack || code == kConsoleHistoryForward)) {
        ConsoleRecallHistory(*console, code == kConsoleHistoryBack, false);
        return std::nullopt;
    }
    if (code >= kFirstDroppedCode) {
        return std::nullopt;
    }
    ConsolePutChar(console, character);
    if (character != kConsoleReturn) {
        return std::nullopt;
    }
    // The carriage return has already moved the cursor to a new row, scrolling if needed, so the
    // typed text is read from the row above it.
    std::string line = ConsoleCompletedLine(*console);
    ConsoleStoreHistory(*console, line);
    return line;
}

void ConsoleRenderAt(ConsoleBuffer* console, std::int32_t x, std::int32_t y) {
    char text[2] = {};
    for (std::int32_t row = 0; row < console->height; ++row) {
        const char* cells = ConsoleRow(*console, row);
        for (std::int32_t column = 0; column < console->width; ++column) {
            if (cells[column] != 0) {
                // The second byte stays zero, so each cell prints as a string of one character.
                // From the origin, column 3 of row 2 lands at 24, 28.
                text[0] = cells[column];
                engine::CharsetPrint(console->charset, text, x + column * kConsoleCellWidth,
                                     y + row * kConsoleCellHeight);
            }
        }
    }
    // Each call advances the blink count, so drawing the console twice in a frame makes the cursor
    // blink twice as fast.
    ConsoleDrawCursor(*console, x, y);
}

void ConsoleRender(ConsoleBuffer* console) {
    ConsoleRenderAt(console, 0, 0);
}

ConsolePixelSize ConsoleGetPixelSize(const ConsoleBuffer* console) {
    // A console of 80 by 16 cells measures 640 by 224 pixels.
    return {console->width * kConsoleCellWidth, console->height * kConsoleCellHeight};
}

std::int32_t ConsoleRequestRender(ConsoleBuffer* console, std::int32_t flag) {
    return console->renderCallback(console, flag, console->renderCallbackData);
}

std::int32_t ConsoleDefaultRender(ConsoleBuffer* console, std::int32_t flag, void* raster) {
    // The context is popped only after a successful push, which keeps the two balanced; the result
    // is 1 even when nothing is drawn.
    if (flag != 0 && engine::RasterPushContext(static_cast<engine::Raster*>(raster)) != nullptr) {
        ConsoleRender(console);
        engine::RasterPopContext();
    }
    return 1;
}

} // namespace shell
