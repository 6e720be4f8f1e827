/*
 * Runs a text console that slides in from the top of the screen, with its own character grid,
 * command table, history and cursor. DropConsoleUpdate drives it: it takes one key, puts it into
 * the grid, and on Return reads the finished line back, stores it in the history and executes it.
 * It then moves the slide and asks for a render. Handlers receive just their argument, so the
 * console they belong to is passed through the shared ExecutingConsole. The console owns its
 * command names, command table, charset and history, and DropConsoleDestroy releases them.
 */
#include "shell/console/DropConsole.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/camera/Camera.h"
#include "shell/base/SharedState.h"
#include "shell/console/ConsoleGrid.h"
#include "shell/console/ConsoleInterpreter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace shell {
namespace {

// Key codes from here up are not put into the grid.
constexpr std::uint8_t kFirstUnputKey = 128;
constexpr bool kTabStopFallback = true;
constexpr bool kEmptyBackAtWrite = true;

// The default colours are shared by all consoles: colours given to one DropConsoleCreate call also
// serve later calls that pass null.
engine::Rgba defaultForeground{0, 255, 255, 255};
engine::Rgba defaultBackground{0, 0, 0, 0};

const ConsoleCommand DropConsoleBuiltinCommands[] = {{"help", DropConsoleHelp}, {"quit", DropConsoleQuit}};
// The null handler is what ends a table for lookup and listing; commandCount does not include this
// entry.
const ConsoleCommand kTableEnd{"", nullptr};

bool RowInside(const DropConsole* console, std::int32_t row) {
    return row >= 0 && row < console->height;
}

// The copy comes from the engine's allocator and has to go back through EngineFree. The result is
// null when the allocation fails.
char* CopyName(const char* name) {
    const std::size_t size = std::strlen(name) + 1;
    auto* copy = static_cast<char*>(engine::EngineMalloc(size));
    if (copy != nullptr) {
        std::memcpy(copy, name, size);
    }
    return copy;
}

void FreeCommands(DropConsole* console) {
    if (console->commands == nullptr) {
        return;
    }
    // The loop stops at commandCount because the end entry's name is a string literal and must not
    // be freed.
    for (std::int32_t i = 0; i < console->commandCount; ++i) {
        engine::EngineFree(const_cast<char*>(console->commands[i].name));
    }
    engine::EngineFree(console->commands);
    // Clearing the pointer and count makes a second call return at once instead of freeing twice.
    console->commands = nullptr;
    console->commandCount = 0;
}

std::int32_t PixelHeight(const DropConsole* console) {
    return console->height * kConsoleCellHeight;
}

// Moves the console one step per drawn update. An offset of 0 is fully shown, minus the pixel
// height is fully hidden. Hiding from 0 with a height of 160 goes to -80, -120, -140 and so on
// down to -160.
void Slide(DropConsole* console) {
    const std::int32_t hidden = -PixelHeight(console);
    if (console->mode == DropConsoleHidden) {
        if (console->slideOffset > hidden) {
            // The distance left halves, so the last pixel is covered too.
            console->slideOffset = hidden + (console->slideOffset - hidden) / 2;
        }
    } else if (console->slideOffset < 0) {
        // Shifting a negative offset right rounds it down: -5 goes to -3, -2 and -1. There the
        // shift gives -1 again, so one is added to reach 0; without that step the last pixel would
        // never slide in.
        const std::int32_t halved = console->slideOffset >> 1;
        console->slideOffset = halved == console->slideOffset ? console->slideOffset + 1 : halved;
    }
}

} // namespace

// Returns a hidden console with the built-in commands, or null after releasing what was already
// made. The caller owns the result and passes it to DropConsoleDestroy.
DropConsole* DropConsoleCreate(std::int32_t width, std::int32_t height, const engine::Rgba* foreground,
                               const engine::Rgba* background, DropConsoleRenderCallback callback, void* data) {
    if (foreground != nullptr) {
        defaultForeground = *foreground;
    }
    if (background != nullptr) {
        defaultBackground = *background;
    }
    DropConsole* console = ConsoleAllocateBlock<DropConsole>(width, height);
    if (console == nullptr) {
        return nullptr;
    }
    console->mode = DropConsoleHidden;
    console->renderCallback = callback != nullptr ? callback : DropConsoleDefaultRender;
    console->renderCallbackData = data;
    DropConsoleClear(console);
    // The console starts just above the screen, so its first showing slides in from there.
    console->slideOffset = -PixelHeight(console);
    console->commands = static_cast<ConsoleCommand*>(engine::EngineMalloc(sizeof(kTableEnd)));
    console->charset = engine::CharsetCreate(&defaultForeground, &defaultBackground);
    // The two allocations are checked together, since DropConsoleDestroy copes with either of them
    // being null.
    if (console->commands == nullptr || console->charset == nullptr) {
        DropConsoleDestroy(console);
        return nullptr;
    }
    // This makes a valid empty table before the built-ins are added through the same path as later
    // commands.
    console->commands[0] = kTableEnd;
    for (const ConsoleCommand& command : DropConsoleBuiltinCommands) {
        if (!DropConsoleAddCommand(console, command.name, command.handler)) {
            DropConsoleDestroy(console);
            return nullptr;
        }
    }
    return console;
}

void DropConsoleDestroy(DropConsole* console) {
    if (console == nullptr) {
        return;
    }
    // The console block goes last, because the steps before it still read their pointers from it.
    DropConsoleFreeHistory(console);
    if (console->charset != nullptr) {
        engine::CharsetDestroy(console->charset);
    }
    FreeCommands(console);
    engine::EngineFree(console);
}

void DropConsoleSetMode(DropConsole* console, std::int32_t mode) {
    // Just the target changes here; the movement itself happens in later drawn updates.
    console->mode = mode;
}

std::int32_t DropConsoleGetMode(const DropConsole* console) {
    return console->mode;
}

void DropConsoleSetColors(DropConsole* console, const engine::Rgba* foreground, const engine::Rgba* background) {
    // This recolours the console's own charset and leaves the defaults for new consoles alone.
    engine::CharsetSetColors(console->charset, foreground, background);
}

// Adds a command under its own copy of the name, so the caller's string need not outlive the call.
// Names are not checked for duplicates; lookup goes from the front, so the earlier entry of two
// equal names is the one found.
bool DropConsoleAddCommand(DropConsole* console, const char* name, ConsoleHandler handler) {
    if (console == nullptr || name == nullptr || handler == nullptr) {
        return false;
    }
    // Room for the present entries, the new one and the end entry: with two commands, four entries
    // are requested, the new one goes to index 2 and the end to index 3.
    const auto entries = static_cast<std::size_t>(console->commandCount) + 2;
    auto* commands =
        static_cast<ConsoleCommand*>(engine::EngineRealloc(console->commands, entries * sizeof(ConsoleCommand)));
    if (commands == nullptr) {
        return false;
    }
    // The new pointer is stored before anything else can fail, because reallocation may have moved
    // the table. If copying the name then fails, the count and end entry are unchanged and the
    // table is still valid.
    console->commands = commands;
    char* copy = CopyName(name);
    if (copy == nullptr) {
        return false;
    }
    commands[console->commandCount] = {copy, handler};
    commands[console->commandCount + 1] = kTableEnd;
    ++console->commandCount;
    return true;
}

bool DropConsoleRemoveCommand(DropConsole* console, const char* name) {
    if (console == nullptr || name == nullptr) {
        return false;
    }
    for (std::int32_t i = 0; i < console->commandCount; ++i) {
        if (std::strcmp(console->commands[i].name, name) == 0) {
            engine::EngineFree(const_cast<char*>(console->commands[i].name));
            const std::int32_t last = console->commandCount - 1;
            // The last command fills the gap and the end entry moves up by one, so removal does
            // not keep the listing order. When the removed command is itself the last, the end
            // entry simply overwrites it. The block keeps its size.
            console->commands[i] = console->commands[last];
            console->commands[last] = kTableEnd;
            console->commandCount = last;
            return true;
        }
    }
    return false;
}

void DropConsoleClear(DropConsole* console) {
    std::memset(console->cells, 0,
                static_cast<std::size_t>(console->width) * static_cast<std::size_t>(console->height));
    // The cursor goes to the start of the bottom row, where input is typed. Scroll top and history
    // are not touched.
    console->column = 0;
    console->row = console->height - 1;
}

void DropConsoleClearRow(DropConsole* console, std::int32_t row) {
    if (RowInside(console, row)) {
        std::memset(ConsoleRow(*console, row), 0, static_cast<std::size_t>(console->width));
    }
}

void DropConsoleClearToEndOfRow(DropConsole* console, std::int32_t row) {
    if (RowInside(console, row)) {
        // The start is the cursor's column even when the row given is not the cursor's own.
        std::memset(ConsoleRow(*console, row) + console->column, 0,
                    static_cast<std::size_t>(console->width - console->column));
    }
}

bool DropConsoleSetScrollTop(DropConsole* console, std::int32_t row) {
    // At least two rows stay below the top, one for output and one for input: a height of 25
    // allows 0 to 23.
    if (row < 0 || row > console->height - 2) {
        return false;
    }
    console->scrollTop = row;
    // A cursor above the new top is moved down into the scrolling part.
    if (console->row < row) {
        console->row = row;
    }
    return true;
}

std::int32_t DropConsoleGetScrollTop(const DropConsole* console) {
    return console->scrollTop;
}

void DropConsoleScroll(DropConsole* console, std::int32_t n) {
    ConsoleScrollRows(*console, console->scrollTop, n);
}

void DropConsolePutChar(DropConsole* console, char character) {
    std::vector<const char*> names;
    // The command names are gathered for a tab alone; other characters pass null. The closing null
    // ends the list, so it is not empty even without commands. The pointers belong to the table
    // and are borrowed for this call.
    if (character == kConsoleTab) {
        for (std::int32_t i = 0; i < console->commandCount; ++i) {
            names.push_back(console->commands[i].name);
        }
        names.push_back(nullptr);
    }
    ConsolePutCharacter(*console, character, names.empty() ? nullptr : names.data(), console->scrollTop,
                        kTabStopFallback);
}

void DropConsolePutString(DropConsole* console, const char* text) {
    for (; *text != '\0'; ++text) {
        DropConsolePutChar(console, *text);
    }
}

bool DropConsolePrintAt(DropConsole* console, const char* text, std::int32_t column, std::int32_t row) {
    if (!RowInside(console, row) || column < 0 || column >= console->width) {
        return false;
    }
    const std::int32_t oldColumn = console->column;
    const std::int32_t oldRow = console->row;
    // The whole row is cleared, including the part left of the starting column.
    DropConsoleClearRow(console, row);
    console->column = column;
    console->row = row;
    DropConsolePutString(console, text);
    // The cursor is put back, so printing at a fixed place does not disturb a line being typed.
    console->column = oldColumn;
    console->row = oldRow;
    return true;
}

bool DropConsolePrintAtRowStart(DropConsole* console, const char* text, std::int32_t row) {
    return DropConsolePrintAt(console, text, 0, row);
}

void DropConsolePrintStatus(DropConsole* console, const char* text) {
    // Without a row between the scroll top and the input line there is no place for the text, and
    // it is dropped.
    if (console->height - 2 < console->scrollTop) {
        return;
    }
    // Just the column is remembered, since the input line is on the bottom row both before and
    // after.
    const std::int32_t inputColumn = console->column;
    DropConsoleScroll(console, console->height - 1);
    console->column = 0;
    console->row = console->height - 2;
    // One row less while the text is put, so that it wraps and scrolls above the input line.
    --console->height;
    DropConsolePutString(console, text);
    // The height has to be restored before the row is worked out from it; otherwise the cursor
    // would end one row above the input line. Nothing may return between the two changes.
    ++console->height;
    console->row = console->height - 1;
    console->column = inputColumn;
}

void DropConsolePrintf(DropConsole* console, const char* format, ...) {
    char message[kDropConsoleMessageSize];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to kDropConsoleMessageSize - 1 characters and is still terminated.
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    DropConsolePutString(console, message);
}

bool DropConsoleCreateHistory(DropConsole* console, std::int32_t lines) {
    return ConsoleAllocateHistory(*console, lines);
}

void DropConsoleFreeHistory(DropConsole* console) {
    ConsoleReleaseHistory(*console);
}

void DropConsoleHistoryBack(DropConsole* console) {
    // The boolean picks the direction: true here for back, false in DropConsoleHistoryForward.
    ConsoleRecallHistory(*console, true, kEmptyBackAtWrite);
}

void DropConsoleHistoryForward(DropConsole* console) {
    ConsoleRecallHistory(*console, false, kEmptyBackAtWrite);
}

// Splits the line in place, so the caller's buffer is changed. The result is true when a handler
// ran; a line of spaces gives false silently, an unknown word gives false with a message.
bool DropConsoleExecute(DropConsole* console, char* line) {
    // Handlers such as DropConsoleHelp find their console through this pointer, which is valid
    // just while the line runs.
    ExecutingConsole = console;
    bool ran = false;
    const CommandLineParts parts = SplitCommandLine(line);
    if (parts.word != nullptr) {
        const ConsoleCommand* command = FindConsoleCommand(console->commands, parts.word);
        if (command != nullptr) {
            // A handler may add or remove commands and so move the table; the entry must not be
            // read after this call.
            command->handler(parts.argument);
            ran = true;
        } else {
            DropConsolePrintf(console, "Unknown: <%s>\n", parts.word);
        }
    }
    ExecutingConsole = nullptr;
    return ran;
}

// Handles one key and, when drawing, one step of the slide. A negative key means none. The result
// holds the finished line when Return was pressed on a shown console, and is empty otherwise.
std::optional<std::string> DropConsoleUpdate(DropConsole* console, std::int32_t key, bool draw) {
    if (console->row < console->scrollTop) {
        console->row = console->scrollTop;
    }
    std::optional<std::string> completed;
    if (console->mode == DropConsoleShown && key >= 0) {
        // The history keys are tested before the general range so that they recall a line instead
        // of being put as characters.
        if (key == kConsoleHistoryBack) {
            DropConsoleHistoryBack(console);
        } else if (key == kConsoleHistoryForward) {
            DropConsoleHistoryForward(console);
        } else if (key < kFirstUnputKey) {
            DropConsolePutChar(console, static_cast<char>(key));
            if (key == kConsoleReturn) {
                // Return has already been put into the grid here, and the line is read back from
                // the console afterwards.
                completed = ConsoleCompletedLine(*console);
                // The history is made at the first finished line unless one was created before, so
                // an earlier choice of size is kept.
                if (console->historyCapacity == 0) {
                    DropConsoleCreateHistory(console, kDropConsoleHistoryLines);
                }
                ConsoleStoreHistory(*console, *completed);
                // Execution writes a terminator into its buffer, so it gets a second copy and the
                // returned line stays whole.
                std::string line = *completed;
                DropConsoleExecute(console, line.data());
            }
        }
    }
    if (draw) {
        // The slide advances on drawn updates alone, so its speed follows the drawing rate and it
        // stands still while draw is false.
        Slide(console);
        // A console fully above the screen is not rendered, while one still sliding out is.
        if (console->slideOffset > -PixelHeight(console)) {
            DropConsoleRequestRender(console);
        }
    }
    return completed;
}

DropConsolePixelSize DropConsoleGetPixelSize(const DropConsole* console) {
    if (console->charset == nullptr) {
        return {0, 0};
    }
    return {console->width * kConsoleCellWidth, PixelHeight(console)};
}

void DropConsoleRequestRender(DropConsole* console) {
    console->renderCallback(console, console->renderCallbackData);
}

void DropConsoleDefaultRender(DropConsole* console, void*) {
    const engine::Camera* camera = engine::engineInstance != nullptr ? engine::engineInstance->currentCamera : nullptr;
    if (camera == nullptr || camera->frameBuffer == nullptr) {
        return;
    }
    // Centred across the frame buffer: a console 480 pixels wide in a frame of 640 starts at 80.
    // One wider than the frame gets a negative start and is cut on both sides.
    const std::int32_t x = (camera->frameBuffer->width - DropConsoleGetPixelSize(console).width) / 2;
    DropConsoleRenderAt(console, x, console->slideOffset);
}

void DropConsoleRenderAt(DropConsole* console, std::int32_t x, std::int32_t y) {
    // Grid rows fill exactly width bytes with no terminator; the extra byte here is never copied
    // over and ends the text.
    std::vector<char> text(static_cast<std::size_t>(console->width) + 1, '\0');
    for (std::int32_t row = 0; row < console->height; ++row) {
        std::memcpy(text.data(), ConsoleRow(*console, row), static_cast<std::size_t>(console->width));
        engine::CharsetPrint(console->charset, text.data(), x, y + row * kConsoleCellHeight);
    }
    // The cursor is drawn after the rows so that the text does not cover it.
    ConsoleDrawCursor(*console, x, y);
}

void DropConsoleHelp(const char*) {
    DropConsole* console = ExecutingConsole;
    // The pointer is null when this is called outside DropConsoleExecute, and then there is no
    // console to list into.
    if (console == nullptr) {
        return;
    }
    ListConsoleCommands(console->commands, console->width,
                        [console](const std::string& text) { DropConsolePrintf(console, "%s", text.c_str()); });
}

void DropConsoleQuit(const char*) {
    // This just raises a flag in the shared record; the handler returns normally and the update
    // finishes.
    AppRecord.quitRequested = 1;
}

} // namespace shell
