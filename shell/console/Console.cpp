/*
 * Keeps the program's one console, TheConsole, between StartConsole and StopConsole, and feeds it
 * text and keys. Messages go to its grid and to the debugger output, while key events become
 * characters through the key tables, with the shift state and the last key remembered between
 * events. The completion names are copied into memory owned here and the console only points at
 * them, so they must outlive its use of them.
 */
#include "shell/console/Console.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "platform/debug/DebugOutput.h"
#include "shell/base/SharedState.h"
#include "shell/console/ConsoleCommands.h"
#include "shell/console/ConsoleKeyTables.h"
#include "shell/input/ConsoleInput.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace shell {
namespace {

constexpr engine::Rgba kWhite{255, 255, 255, 255};
constexpr engine::Rgba kTransparent{0, 0, 0, 0};
constexpr std::int32_t kVersionMajorShift = 8;
constexpr std::int32_t kVersionMinorShift = 4;
constexpr std::int32_t kByte = 0xFF;
constexpr std::int32_t kNibble = 0xF;

constexpr std::int32_t kToggleKey = 130;
constexpr std::int32_t kLeftShiftKey = 172;
constexpr std::int32_t kRightShiftKey = 173;
constexpr std::int32_t kNoKey = -1;

// The completion names: a null-terminated list and one block holding the names.
const char** nameList = nullptr;
char* nameBlock = nullptr;

bool shiftDown = false;
std::int32_t lastKey = kNoKey;

// What the input devices hand the console while it is shown.
class GameConsoleInput final : public ConsoleInput {
public:
    bool IsShown() const override { return ConsoleShown; }
    void OnChar(char character) override {
        if (TheConsole != nullptr) {
            ConsoleKeyInput(TheConsole, character);
        }
    }
    // ExecuteConsoleLine works on a copy, which matters because running a command writes a
    // terminator over the space after its word.
    void ExecuteLine(const std::string& line) override { ExecuteConsoleLine(line.c_str()); }
};
GameConsoleInput gameConsoleInput;

// The entries of nameList point into nameBlock, so the two are always dropped together.
void FreeNameList() {
    engine::EngineFree(nameList);
    engine::EngineFree(nameBlock);
    nameList = nullptr;
    nameBlock = nullptr;
}

bool IsShiftKey(std::int32_t code) {
    return code == kLeftShiftKey || code == kRightShiftKey;
}

} // namespace

bool StartConsole(engine::Raster* frameBuffer) {
    TheConsole = ConsoleCreate(kConsoleColumns, kConsoleRows, nullptr, frameBuffer);
    if (TheConsole == nullptr) {
        return false;
    }
    ConsoleSetColors(TheConsole, &kWhite, &kTransparent);
    // The cursor starts in the last row, the input line, so every line feed scrolls earlier text
    // upward.
    TheConsole->column = 0;
    TheConsole->row = kConsoleRows - 1;
    // The major version sits in bits 8 to 15 and the two minor digits in the nibbles below: 0x310
    // prints as "V3.10".
    const std::int32_t version = engine::EngineGetVersion();
    ConsolePrint("Engine V%d.%d%d started.\n", (version >> kVersionMajorShift) & kByte,
                 (version >> kVersionMinorShift) & kNibble, version & kNibble);
    BuildConsoleNameList();
    consoleInput.Install(gameConsoleInput);
    return true;
}

bool StopConsole() {
    if (TheConsole != nullptr) {
        // Input is detached before the console goes, and the names are freed only after the
        // console that points at them. A second call finds TheConsole null and does nothing.
        consoleInput.Remove(gameConsoleInput);
        ConsoleDestroy(TheConsole);
        FreeNameList();
        TheConsole = nullptr;
    }
    return true;
}

// A first pass measures and a second copies. Each name takes its length plus a terminator, so
// "help" and "fps" need 5 + 4 = 9 bytes.
void BuildConsoleNameList() {
    std::size_t count = 0;
    std::size_t bytes = 0;
    for (const ConsoleCommand* command = ConsoleCommandTable; command->handler != nullptr; ++command) {
        ++count;
        bytes += std::strlen(command->name) + 1;
    }
    if (count == 0 || TheConsole == nullptr) {
        return;
    }
    FreeNameList();
    nameList = static_cast<const char**>(engine::EngineMalloc((count + 1) * sizeof(const char*)));
    nameBlock = static_cast<char*>(engine::EngineMalloc(bytes));
    if (nameList == nullptr || nameBlock == nullptr) {
        // When either block is missing both are given up, and the null list stops the console from
        // reading the freed names. Tab then only moves to the next tab stop.
        FreeNameList();
        ConsoleSetCompletionNames(TheConsole, nullptr);
        return;
    }
    char* next = nameBlock;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t size = std::strlen(ConsoleCommandTable[i].name) + 1;
        std::memcpy(next, ConsoleCommandTable[i].name, size);
        nameList[i] = next;
        next += size;
    }
    nameList[count] = nullptr;
    ConsoleSetCompletionNames(TheConsole, nameList);
}

void ConsolePrint(const char* format, ...) {
    if (TheConsole == nullptr) {
        return;
    }
    char message[kConsoleMessageSize];
    va_list arguments;
    va_start(arguments, format);
    // At most 127 characters and the terminator fit; a longer message also loses its closing line
    // feed.
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    ConsolePutString(TheConsole, message);
    platform::debug::DebugOutput(message);
}

// The text is put as it is, so percent signs need no escaping, and it does not reach the debugger
// output.
void ConsolePrintStatus(const char* text) {
    if (TheConsole != nullptr) {
        ConsolePrintAboveInput(TheConsole, text);
    }
}

void DrawConsole() {
    if (ConsoleShown && TheConsole != nullptr) {
        ConsoleRender(TheConsole);
    }
}

std::int32_t ConsoleKeyEvent(std::int32_t kind, std::int32_t code) {
    if (kind == kConsoleKeyUp) {
        // Any release forgets the last key, so pressing the same key again types again.
        lastKey = kNoKey;
        if (IsShiftKey(code)) {
            shiftDown = false;
        }
        return kConsoleKeyHandled;
    }
    if (kind != kConsoleKeyDown) {
        return kConsoleKeyNotHandled;
    }
    if (code == kToggleKey) {
        if (DeveloperMode) {
            ConsoleShown = !ConsoleShown;
        }
    } else if (IsShiftKey(code)) {
        shiftDown = true;
    } else if (ConsoleShown && code != lastKey && code >= 0 && code <= kByte) {
        // Key downs that repeat without a release carry the same code and are dropped, so a held
        // key types once. The range test above keeps the table index within 0 to 255.
        lastKey = code;
        const ConsoleKeyTables& tables = TheConsoleKeyTables();
        const std::uint8_t character = (shiftDown ? tables.shifted : tables.plain)[static_cast<std::size_t>(code)];
        if (TheConsole != nullptr) {
            ConsoleKeyInput(TheConsole, static_cast<char>(character));
        }
    }
    return kConsoleKeyHandled;
}

// A result of 0 means either that the lines were refused or that the table is empty.
std::size_t RunCustomBattleConsoleLines() {
    const ConsoleLineTable& lines = CustomBattleConsoleLines;
    if (!DeveloperMode || lines.FromPeer()) {
        return 0;
    }
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        ExecuteConsoleLine(lines.Line(i).c_str());
    }
    return lines.Count();
}

} // namespace shell
