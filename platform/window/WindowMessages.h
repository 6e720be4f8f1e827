#pragma once

#include <cstdint>

namespace platform::window {
class GlWindow;
}

namespace platform::window {

// The window messages the program's window procedure takes, with Windows' numbers, made from SDL's events.
struct WindowMessage {
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

struct Message {
    static constexpr std::uint32_t Destroy = 0x0002;
    static constexpr std::uint32_t Activate = 0x0006;    // wParam: low word active, high word minimised
    static constexpr std::uint32_t Quit = 0x0012;        // wParam: the exit code
    static constexpr std::uint32_t ActivateApp = 0x001C; // wParam: activated
    static constexpr std::uint32_t Char = 0x0102;        // wParam: one UTF-16 code unit
    static constexpr std::uint32_t SysCommand = 0x0112;  // wParam: the command
    static constexpr std::uint32_t MiddleButtonDown = 0x0207;
    static constexpr std::uint32_t MiddleButtonUp = 0x0208;
    static constexpr std::uint32_t MouseWheel = 0x020A; // wParam: high word the delta, low word the buttons held
};

inline constexpr std::uintptr_t kSysCommandClose = 0xF060;
inline constexpr std::uintptr_t kMiddleButtonFlag = 0x10;
inline constexpr std::int32_t kWheelNotch = 120;

// Takes the next message without waiting; false when there is none.
bool PeekWindowMessage(WindowMessage& message);
// Waits until a message can be taken.
void WaitWindowMessage();
// Gives the processor away for a moment while the loop has nothing to do.
void IdleBriefly();
// Moves the system cursor onto the picture pixel (x, y) of the window.
void SetMousePosition(const GlWindow& window, int x, int y);
// The system cursor shown over the window or hidden.
void ShowSystemCursor(bool show);
void SetWindowTitle(const GlWindow& window, const char* text);
// Whether the window stays above every other one.
void SetWindowTopMost(const GlWindow& window, bool topMost);
// SIGINT and SIGTERM then ask the window to close, as a click on its close box does.
void CloseOnTerminationSignals();

} // namespace platform::window
