#pragma once

#include "engine/core/raster/Raster.h"
#include "shell/console/ConsoleBuffer.h"

#include <cstdint>

namespace shell {

// The game's developer console: one console of 80 columns by 16 rows from the engine start to shut-down, drawn over
// everything while ConsoleShown is set. Commands and some loaders report into it.

inline ConsoleBuffer* TheConsole = nullptr;
inline constexpr std::int32_t kConsoleColumns = 80;
inline constexpr std::int32_t kConsoleRows = 16;
// At most this many characters of one formatted message are kept (the rest is cut).
inline constexpr std::size_t kConsoleMessageSize = 128;

// Makes the console on the camera's frame buffer, prints the engine's version and gives it the command names to
// complete; false when it cannot be made (the program goes on without it).
bool StartConsole(engine::Raster* frameBuffer);
// Always true.
bool StopConsole();
// The names of the command table, as Tab completes them.
void BuildConsoleNameList();

// Formats into the console, shown or not, and to the debugger output. Nothing happens without a console.
void ConsolePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintStatus(const char* text);
// Draws the console at the top left of the current render target while ConsoleShown is set.
void DrawConsole();

// The engine's own key events: 18 a key down, 19 a key up. 1 when handled, 2 when not.
inline constexpr std::int32_t kConsoleKeyDown = 18;
inline constexpr std::int32_t kConsoleKeyUp = 19;
inline constexpr std::int32_t kConsoleKeyHandled = 1;
inline constexpr std::int32_t kConsoleKeyNotHandled = 2;
std::int32_t ConsoleKeyEvent(std::int32_t kind, std::int32_t code);

// Runs the console lines of the battle file just created, in order: only in developer mode, and never lines of a file
// that came from the other player. The number of lines run.
std::size_t RunCustomBattleConsoleLines();

} // namespace shell
