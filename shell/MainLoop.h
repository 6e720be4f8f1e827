#pragma once

#include "platform/window/WindowMessages.h"

#include <cstdint>

namespace shell {

// Where the loop takes its window messages from: the platform's window, or a test's script.
class MessageSource {
public:
    virtual ~MessageSource() = default;
    virtual bool Peek(platform::window::WindowMessage& message) = 0;
    // Blocks until a message can be taken (the loop waits so while the window is minimised).
    virtual void Wait() = 0;
    // The loop found nothing to do in this pass.
    virtual void Idle() = 0;
};

// The platform window's messages.
MessageSource& WindowMessageSource();

// The loop's clock and window state.
inline std::uint32_t LastTickMs = 0;
inline std::int32_t TickElapsedMs = 0; // 0 while the window is minimised or inactive
inline std::int32_t BattleSeconds = 0;
inline std::int32_t LoopAccumulatorMs = 0;
inline bool WindowActive = true;
inline bool WindowMinimised = false;
inline bool LoopRunning = true;
inline bool SkipNextAppActivation = true;
// The mouse values the camera controller reads.
inline std::int16_t MouseWheelDelta = 0;
inline std::int16_t MouseWheelDeltaMiddle = 0;
inline bool MiddleButtonDown = false;
inline bool MiddleButtonClicked = false; // cleared by its reader

inline constexpr std::int32_t kDefaultStepMs = 35;

// Pumps messages and runs one step (update, network service, render) whenever a step's length has gathered, until
// the quit message arrives or the application record asks to quit. Returns the quit message's code, 0 when the
// application ended the loop itself.
std::int32_t RunMainLoop(MessageSource& source);
// The step length: the network's turn in the deployment and battle phases, 35 ms otherwise.
std::int32_t CurrentStepLength();
// One tick of the platform clock: returns the time since the previous tick.
std::uint32_t TickPlatformClock();
// The millisecond clock at 1 ms resolution.
std::uint32_t GetTimeMilliseconds();
// Posts the quit message with `code`; the loop takes it after the messages already waiting.
void PostQuitMessage(std::int32_t code);
// The program window's procedure; returns the message's result.
std::intptr_t MainWindowProc(const platform::window::WindowMessage& message);

} // namespace shell
