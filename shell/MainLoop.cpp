#include "shell/MainLoop.h"

#include "platform/timer/Clock.h"
#include "shell/MainCamera.h"
#include "shell/Step.h"
#include "shell/audio/SoundSystem.h"
#include "shell/base/GamePhases.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "util/2d/Texture.h"
#include "util/PlatformClock.h"
#include "util/TimeDeltaClock.h"

#include <optional>

namespace shell {
namespace {

using platform::window::Message;
using platform::window::WindowMessage;

constexpr int kHighWordShift = 16;
constexpr std::uintptr_t kLowWordMask = 0xFFFF;
constexpr std::intptr_t kHandled = 0;
constexpr std::intptr_t kDefaultResult = 0;
// The camera while the application is inactive, and its clip planes then and normally.
constexpr float kInactiveFarClip = 0.1f;
constexpr float kInactiveNearClip = 0.05f;
constexpr float kFarClip = 1200.0f;
constexpr float kNearClip = 0.5f;

std::optional<std::int32_t> postedQuit;
engine::Vector3 SavedCameraPosition{};

// The loop's own time stamp, which everything measured in one pass reads.
class LoopClock : public QN_Util::PlatformClock {
public:
    std::uint32_t PlatformMilliseconds() const override { return LastTickMs; }
};
LoopClock loopClock;

class PlatformMessages : public MessageSource {
public:
    bool Peek(WindowMessage& message) override { return platform::window::PeekWindowMessage(message); }
    void Wait() override { platform::window::WaitWindowMessage(); }
    void Idle() override { platform::window::IdleBriefly(); }
};

std::uint16_t HighWord(std::uintptr_t value) {
    return static_cast<std::uint16_t>((value >> kHighWordShift) & kLowWordMask);
}

std::uint16_t LowWord(std::uintptr_t value) {
    return static_cast<std::uint16_t>(value & kLowWordMask);
}

void OnActivate(std::uintptr_t wParam) {
    WindowActive = LowWord(wParam) != 0;
    WindowMinimised = HighWord(wParam) != 0;
    LoopRunning = !WindowMinimised;
}

std::intptr_t OnActivateApp(bool activated) {
    if (SkipNextAppActivation) {
        // The first activation arrives while start-up shows the window.
        SkipNextAppActivation = false;
        return kHandled;
    }
    if (AppRecord.quitRequested != 0) {
        return kDefaultResult;
    }
    if (activated) {
        QN_Util::EvictTextureCache();
        engine::Matrix matrix = TheCamera().GetMatrix();
        matrix.position = SavedCameraPosition;
        TheCamera().SetMatrix(matrix);
        if (SoundSystem* sound = TheSoundSystem.Get()) {
            sound->ResumeAudio();
        }
        return kHandled;
    }
    SavedCameraPosition = TheCamera().GetPosition();
    engine::Matrix away = engine::kMatrixIdentity;
    away.right = {-1.0f, 0.0f, 0.0f};
    away.up = {0.0f, 1.0f, 0.0f};
    away.at = {0.0f, 0.0f, -1.0f};
    away.position = {0.0f, 0.0f, 0.0f};
    TheCamera().SetMatrix(away);
    TheCamera().SetFarClipPlane(kInactiveFarClip);
    TheCamera().SetNearClipPlane(kInactiveNearClip);
    // Only the clear colour and the overlays show while another application is in front.
    Render();
    TheCamera().SetFarClipPlane(kFarClip);
    TheCamera().SetNearClipPlane(kNearClip);
    if (LoopRunning) {
        if (SoundSystem* sound = TheSoundSystem.Get()) {
            sound->PauseAudio();
        }
    }
    return kHandled;
}

bool WindowShown() {
    return WindowActive && !WindowMinimised;
}

// A machine that shares its game with another goes on behind other windows: the other waits on its frames and,
// finding it silent, would end the game as a lost connection. It draws nothing meanwhile.
bool StepsWhileHidden() {
    return Net().NetworkGame();
}

// True when a step ran.
bool RunStepIfDue() {
    TickPlatformClock();
    if (TickElapsedMs == 0) {
        return false;
    }
    LoopAccumulatorMs += QN_Util::GetLoopTimeDelta();
    const std::int32_t step = CurrentStepLength();
    if (LoopAccumulatorMs >= step) {
        RunStep(step);
        // Time beyond one step is dropped: a slow machine runs the game slower, never in bigger steps.
        LoopAccumulatorMs = 0;
        if (WindowShown()) {
            Render();
        }
        return true;
    }
    return false;
}

} // namespace

MessageSource& WindowMessageSource() {
    static PlatformMessages messages;
    return messages;
}

std::uint32_t GetTimeMilliseconds() {
    return platform::timer::TimeGetTime();
}

std::uint32_t TickPlatformClock() {
    const std::uint32_t now = GetTimeMilliseconds();
    const std::uint32_t raw = now - LastTickMs;
    LastTickMs = now;
    TickElapsedMs = static_cast<std::int32_t>(raw);
    if (!WindowShown() && !StepsWhileHidden()) {
        TickElapsedMs = 0;
    } else if (!Net().Paused() && ScreenState == kBattleScreen) {
        BattleClockMs += static_cast<std::int32_t>(raw);
    }
    return raw;
}

std::int32_t CurrentStepLength() {
    const NetServices& net = Net();
    const std::int32_t phase = net.Phase();
    return phase == kDeploymentPhase || phase == kBattlePhase ? net.TurnLengthMs() : kDefaultStepMs;
}

void PostQuitMessage(std::int32_t code) {
    postedQuit = code;
}

std::intptr_t MainWindowProc(const WindowMessage& message) {
    switch (message.message) {
        case Message::Destroy:
            PostQuitMessage(0);
            return kHandled;
        case Message::Activate:
            OnActivate(message.wParam);
            return kHandled;
        case Message::ActivateApp:
            return OnActivateApp(message.wParam != 0);
        case Message::Char:
            TypedCharacters.push_back(static_cast<char16_t>(message.wParam));
            return kDefaultResult;
        case Message::SysCommand:
            if (message.wParam == platform::window::kSysCommandClose) {
                PostQuitMessage(0);
            }
            return kDefaultResult;
        case Message::MiddleButtonDown:
            MiddleButtonDown = true;
            return kDefaultResult;
        case Message::MiddleButtonUp:
            if (MiddleButtonDown) {
                MiddleButtonClicked = true;
            }
            MiddleButtonDown = false;
            return kDefaultResult;
        case Message::MouseWheel:
            MouseWheelDelta = static_cast<std::int16_t>(HighWord(message.wParam));
            MiddleButtonDown = (LowWord(message.wParam) & platform::window::kMiddleButtonFlag) != 0;
            if (MiddleButtonDown) {
                MouseWheelDeltaMiddle = MouseWheelDelta;
            }
            return kDefaultResult;
        default:
            return kDefaultResult;
    }
}

std::int32_t RunMainLoop(MessageSource& source) {
    QN_Util::ScopedInstall<decltype(QN_Util::platformClock)> clock(QN_Util::platformClock, loopClock);
    // Only a quit message gives the exit code: a loop ended by the application's own request (the main menu's quit)
    // ends with 0, whatever message came last.
    std::int32_t exitCode = 0;
    while (AppRecord.quitRequested == 0) {
        WindowMessage message;
        if (source.Peek(message)) {
            if (message.message == Message::Quit) {
                exitCode = static_cast<std::int32_t>(message.wParam);
                break;
            }
            MainWindowProc(message);
            continue;
        }
        if (postedQuit) {
            exitCode = *postedQuit;
            postedQuit.reset();
            break;
        }
        if (LoopRunning || StepsWhileHidden()) {
            if (!RunStepIfDue()) {
                source.Idle();
            }
        } else {
            source.Wait();
        }
    }
    return exitCode;
}

} // namespace shell
