/*
 * Collects typed characters until TakeLine removes them a line at a time, and passes input on to
 * the console while one is shown.
 */
#include "shell/input/TypedTextBuffer.h"

#include "platform/debug/DebugOutput.h"
#include "shell/input/CharacterTables.h"
#include "shell/input/ConsoleInput.h"

#include <algorithm>

namespace shell {

namespace {
ConsoleInput* ShownConsole() {
    ConsoleInput* console = consoleInput.Get();
    return console != nullptr && console->IsShown() ? console : nullptr;
}
} // namespace

void TypedTextBuffer::AddChar(char character) {
    if (character == CharacterTables::kConsoleToggle) {
        return;
    }
    // A full buffer drops the character, yet a shown console still receives it, as it does
    // character 0.
    if (character != 0 && text_.size() < kCapacity) {
        text_.push_back(character);
    }
    if (ConsoleInput* console = ShownConsole()) {
        console->OnChar(character);
    }
}

void TypedTextBuffer::Backspace() {
    if (!text_.empty()) {
        text_.pop_back();
    }
    platform::debug::DebugOutput("Backspacing (string is now " + text_ + ")\n");
    // The console gets the backspace even when the buffer was already empty.
    if (ConsoleInput* console = ShownConsole()) {
        console->OnChar(CharacterTables::kBackspace);
    }
}

bool TypedTextBuffer::TakeLine(std::string& line) {
    const std::size_t feed = text_.find(CharacterTables::kLineFeed);
    if (feed == std::string::npos) {
        return false;
    }
    // Of a 100-character line the first 80 are returned, but all 100 and the feed are erased, so
    // the tail never becomes a line of its own.
    line = text_.substr(0, std::min(feed, kConsoleLineLength));
    text_.erase(0, feed + 1);
    return true;
}

} // namespace shell
