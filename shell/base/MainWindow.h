#pragma once

#include "platform/window/GlWindow.h"

#include <cstdint>

namespace shell {

// The program's one window: 1024 x 768, over the whole desktop unless TAVO_WINDOWED=1 asks for a window.
bool CreateMainWindow(const char* title, std::int32_t width, std::int32_t height);
void DestroyMainWindow();
// Null before the window is made and after it is destroyed.
platform::window::GlWindow* MainWindowHandle();
// What the engine opens on: the address of the window's handle.
void* MainWindowParameter();

} // namespace shell
