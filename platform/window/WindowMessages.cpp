/*
 * Turns SDL events and termination signals into Windows-style messages. Translate appends to the
 * pending queue, from which PeekWindowMessage hands out one message at a time; WaitWindowMessage
 * fills the same queue but takes nothing from it, so a peek has to follow. A signal handler only
 * raises a flag, which the next peek turns into a close command. The remaining functions act on
 * the window or cursor directly.
 */
#include "platform/window/WindowMessages.h"

#include "platform/window/GlWindow.h"

#include <SDL.h>

#include <csignal>
#include <deque>

namespace platform::window {
namespace {

constexpr std::uint32_t kWaitSliceMs = 50;
constexpr std::uint32_t kIdleMs = 1;
constexpr int kHighWordShift = 16;
constexpr std::uintptr_t kLowWordMask = 0xFFFF;

// Set from a signal handler, which may do nothing else.
volatile std::sig_atomic_t closeRequested = 0;

// Messages already translated but not yet taken, oldest first. One event can add several, such as
// a focus change or a piece of text, or none at all.
std::deque<WindowMessage> pending;

void Post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam = 0) {
    pending.push_back({message, wParam, lParam});
}

std::uintptr_t Activation(bool active, bool minimised) {
    // The low word tells whether the window is active, the high word whether it is minimised: a
    // minimised, inactive window gives 0x10000, an active one 1.
    return (minimised ? std::uintptr_t{1} << kHighWordShift : 0) | (active ? 1 : 0);
}

void PostText(const char* utf8) {
    // UTF-8 to UTF-16 code units, one character message each.
    const unsigned char* at = reinterpret_cast<const unsigned char*>(utf8);
    while (*at != 0) {
        std::uint32_t code = *at++;
        // The lead byte tells how many bytes follow, and the mask below keeps its payload bits.
        // For the bytes C3 A9, one follows: 0x03 shifted by 6, joined with 0x29, gives 0xE9.
        int more = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        code &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
        // Stops at the first byte that doesn't continue the sequence. The terminating zero is such
        // a byte, so a sequence cut short never reads past the end of the text.
        for (; more > 0 && (*at & 0xC0) == 0x80; --more) {
            code = (code << 6) | (*at++ & 0x3F);
        }
        // Code points past 16 bits become a surrogate pair, high half first: 0x1F600 leaves
        // 0xF600, which gives 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            Post(Message::Char, 0xD800 + (code >> 10));
            Post(Message::Char, 0xDC00 + (code & 0x3FF));
        } else {
            Post(Message::Char, code);
        }
    }
}

// The control characters a Windows window receives as characters.
void PostControlCharacter(SDL_Keycode key) {
    // SDL reports these keys as key presses and not as text input, so their characters are posted
    // from the key event. Other keys post nothing here, which keeps printable characters from
    // arriving twice.
    switch (key) {
        case SDLK_BACKSPACE:
            Post(Message::Char, '\b');
            break;
        case SDLK_TAB:
            Post(Message::Char, '\t');
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            Post(Message::Char, '\r');
            break;
        case SDLK_ESCAPE:
            Post(Message::Char, 0x1B);
            break;
        default:
            break;
    }
}

void Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Post(Message::SysCommand, kSysCommandClose);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    Post(Message::SysCommand, kSysCommandClose);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Post(Message::Activate, Activation(true, false));
                    Post(Message::ActivateApp, 1);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Post(Message::Activate, Activation(false, false));
                    Post(Message::ActivateApp, 0);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Post(Message::Activate, Activation(false, true));
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Post(Message::Activate, Activation(true, false));
                    break;
                default:
                    break;
            }
            break;
        case SDL_TEXTINPUT:
            PostText(event.text.text);
            break;
        case SDL_KEYDOWN:
            PostControlCharacter(event.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the middle button becomes a message; the left and right ones are dropped here.
            if (event.button.button == SDL_BUTTON_MIDDLE) {
                Post(event.type == SDL_MOUSEBUTTONDOWN ? Message::MiddleButtonDown : Message::MiddleButtonUp, 0);
            }
            break;
        case SDL_MOUSEWHEEL: {
            const bool middle = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0;
            // Narrowed to 16 bits through the signed type, so that a turn towards the user keeps
            // its two's complement pattern in the high word without spilling beyond it.
            const auto delta = static_cast<std::uint16_t>(static_cast<std::int16_t>(event.wheel.y * kWheelNotch));
            Post(Message::MouseWheel,
                 (std::uintptr_t{delta} << kHighWordShift) | ((middle ? kMiddleButtonFlag : 0) & kLowWordMask));
            break;
        }
        default:
            break;
    }
}

void TakeSignal() {
    if (closeRequested != 0) {
        // Several signals that arrive before this runs make a single close command.
        closeRequested = 0;
        Post(Message::SysCommand, kSysCommandClose);
    }
}

extern "C" void OnTerminationSignal(int) {
    closeRequested = 1;
}

} // namespace

bool PeekWindowMessage(WindowMessage& message) {
    TakeSignal();
    SDL_Event event;
    // Polls only until an event yields a message; later events stay in SDL's queue, which keeps
    // the order. Events that translate to nothing are passed over. SDL isn't polled while its
    // video subsystem is down, though messages already pending are still handed out.
    while (pending.empty() && SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_PollEvent(&event) != 0) {
        Translate(event);
    }
    if (pending.empty()) {
        return false;
    }
    message = pending.front();
    pending.pop_front();
    return true;
}

void WaitWindowMessage() {
    // In slices, so that a termination signal is seen while the window is minimised.
    while (pending.empty() && closeRequested == 0) {
        SDL_Event event;
        // No events can come without the video subsystem, so the loop sleeps a slice at a time and
        // a signal still ends it.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            SDL_Delay(kWaitSliceMs);
        } else if (SDL_WaitEventTimeout(&event, static_cast<int>(kWaitSliceMs)) != 0) {
            Translate(event);
        }
    }
}

void IdleBriefly() {
    SDL_Delay(kIdleMs);
}

void SetMousePosition(const GlWindow& window, int x, int y) {
    // The picture is scaled into the present rectangle; the window's points are its drawable's pixels.
    const PixelRect area = window.PresentRect();
    const PixelSize picture = window.LogicalSize();
    if (picture.width <= 0 || picture.height <= 0) {
        return;
    }
    // The reverse of the pointer mapping: with a 640 wide picture shown 1440 wide from 240, x =
    // 320 goes to 240 + 320 * 1440 / 640 = 960.
    SDL_WarpMouseInWindow(window.Handle(), area.x + x * area.width / picture.width,
                          area.y + y * area.height / picture.height);
}

void ShowSystemCursor(bool show) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SetWindowTitle(const GlWindow& window, const char* text) {
    SDL_SetWindowTitle(window.Handle(), text);
}

void SetWindowTopMost(const GlWindow& window, bool topMost) {
    SDL_SetWindowAlwaysOnTop(window.Handle(), topMost ? SDL_TRUE : SDL_FALSE);
}

void CloseOnTerminationSignals() {
    // Zeroed, so no flags are set: the handler stays installed after a signal, and no other signal
    // is blocked on its account while it runs.
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace platform::window
