/*
 * Thin wrappers over the window, debugger output and texture functions, plus a pair that makes and
 * frees path copies. The functions that act on the main window look it up on every call and do
 * nothing while there is none.
 */
#include "shell/base/PlatformOperations.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/texture/Texture.h"
#include "platform/debug/DebugOutput.h"
#include "platform/window/WindowMessages.h"
#include "shell/base/MainWindow.h"

#include <cstring>
#include <string>

namespace shell {

void SetMousePosition(float x, float y) {
    if (platform::window::GlWindow* window = MainWindowHandle()) {
        platform::window::SetMousePosition(*window, static_cast<int>(x), static_cast<int>(y));
    }
}

char* PathnameCreate(const char* path) {
    const std::size_t length = std::strlen(path);
    char* copy = static_cast<char*>(engine::EngineMalloc(length + 1));
    if (copy == nullptr) {
        return nullptr;
    }
    // The bound `<=` takes the terminating zero along: "a/b" has length 3, so 4 bytes are
    // allocated and copied, giving "a\b".
    for (std::size_t i = 0; i <= length; ++i) {
        copy[i] = path[i] == '/' ? '\\' : path[i];
    }
    return copy;
}

// The copy goes back through EngineFree because PathnameCreate took it from EngineMalloc; memory
// from `new` or `malloc` does not belong here.
void PathnameDestroy(char* copy) {
    if (copy != nullptr) {
        engine::EngineFree(copy);
    }
}

void ShowMouseCursor(bool show) {
    platform::window::ShowSystemCursor(show);
}

void SetWindowTitle(const char* text) {
    if (platform::window::GlWindow* window = MainWindowHandle()) {
        platform::window::SetWindowTitle(*window, text);
    }
}

void SetWindowTopMost(int flag) {
    if (platform::window::GlWindow* window = MainWindowHandle()) {
        platform::window::SetWindowTopMost(*window, flag == 0);
    }
}

void DebugPrintLine(const char* text) {
    platform::debug::DebugOutput(std::string(text) + "\n");
}

char GetPathSeparator() {
    return '\\';
}

engine::TexDictionary* DestroyTextureDictionary(engine::TexDictionary* dictionary) {
    engine::TexDictionaryDestroy(dictionary);
    return dictionary;
}

} // namespace shell
