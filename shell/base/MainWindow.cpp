/*
 * Owns the program's window and the plain pointer handed to other code. Destroying it clears the
 * message box fallback and the pointer first, so neither outlives the window.
 */
#include "shell/base/MainWindow.h"

#include "platform/debug/DebugOutput.h"
#include "platform/dialog/MessageBox.h"
#include "shell/base/WindowMessageBox.h"

#include <memory>
#include <string>

namespace shell {
namespace {

std::unique_ptr<platform::window::GlWindow> window;
platform::window::GlWindow* handle = nullptr;

} // namespace

bool CreateMainWindow(const char* title, std::int32_t width, std::int32_t height) {
    std::string error;
    window =
        platform::window::GlWindow::Create(title, width, height, platform::window::WindowModeFromEnvironment(), error);
    if (!window) {
        platform::debug::DebugOutput("CreateMainWindow(): " + error + "\n");
        return false;
    }
    handle = window.get();
    ShowMessageBoxesInMainWindow();
    return true;
}

void DestroyMainWindow() {
    platform::dialog::SetMessageBoxFallback(nullptr);
    handle = nullptr;
    window.reset();
}

platform::window::GlWindow* MainWindowHandle() {
    return handle;
}

void* MainWindowParameter() {
    // The static pointer's address never changes, so it can be taken before the window exists; the
    // pointer behind it is null then.
    return &handle;
}

} // namespace shell
