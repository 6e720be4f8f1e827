#pragma once

#include <cstdint>

namespace shell {

// A console command: its word, compared exactly, and its handler, which takes the rest of the line (null when there
// is none). A table ends with an entry of empty name and null handler.
using ConsoleHandler = void (*)(const char* argument);
struct ConsoleCommand {
    const char* name;
    ConsoleHandler handler;
};

// The game's 21 developer commands, in the order of the help listing and of Tab completion.
extern const ConsoleCommand ConsoleCommandTable[];

// Runs a line through the game's table. The line is changed in place: the space after the command word becomes its
// terminator.
void ExecuteConsoleCommand(char* line);
// ExecuteConsoleCommand on a copy; nothing for null.
void ExecuteConsoleLine(const char* line);

// An on/off argument is on only when it is exactly "on".
bool ParseOnOff(const char* argument);

// Replays are kept in their own folder, named by plain file names.
inline constexpr const char* kReplayFolder = "Replays\\";

void ConsoleHelp(const char* argument);
void ConsoleFps(const char* argument);
void ConsoleGroupRing(const char* argument);
void ConsoleSaveScenario(const char* argument);
void ConsoleLoadReplay(const char* argument);
void ConsoleSaveReplay(const char* argument);
void ConsoleRunReplay(const char* argument);
// Ours: the battle-state digest both machines of a battle must share at every step.
void ConsoleStateHash(const char* argument);
void ConsoleSoundTest(const char* argument);
void ConsoleOpenTcpip(const char* argument);
void ConsoleCloseConnection(const char* argument);
void ConsoleCreateSession(const char* argument);
void ConsoleSkirt(const char* argument);
void ConsoleCheckDemo(const char* argument);
void ConsoleLineOfSightTest(const char* argument);
void ConsoleGlobeActive(const char* argument);
void ConsoleGlobeSize(const char* argument);
void ConsoleFrameNumber(const char* argument);
void ConsoleFrameDivide(const char* argument);
void ConsoleShowPaths(const char* argument);
void ConsoleGrassClip(const char* argument);
void ConsolePathMode(const char* argument);

} // namespace shell
