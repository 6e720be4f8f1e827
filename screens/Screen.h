#pragma once

#include "shell/windows/GameWindowClass.h"

#include <cstdint>
#include <string_view>

namespace screens {

// The window flags of each kind of screen.
constexpr std::uint32_t kFullScreenPicture = shell::WindowFlagExclusive;                         // videos
constexpr std::uint32_t kInBattle = shell::WindowFlagShowsCursor;                                // 0x10
constexpr std::uint32_t kPopUp = shell::WindowFlagShowsCursor | shell::WindowFlagModalInput;     // 0x11
constexpr std::uint32_t kFrontEnd = shell::WindowFlagShowsCursor | shell::WindowFlagExclusive;   // 0x18
constexpr std::uint32_t kTopMostPanel = shell::WindowFlagShowsCursor | shell::WindowFlagTopMost; // 0x30

// What a screen's Load does to the shared screen state besides writing its own value (5-14).
// Pop-ups, panels and the screens reached from the debriefing (the result video reads the state to go back) leave
// it standing; the front-end screens outside network play clear it, so that a value of a network screen left behind
// never names a screen that is no longer open.
constexpr std::int32_t kLeavesScreenState = -1;
constexpr std::int32_t kClearsScreenState = 0;
// The values of the screens that have one.
enum ScreenStateValue : std::int32_t {
    kMultiplayerChoiceState = 5,
    kHostLobbyState = 6,
    kJoinLobbyState = 7,
    kMissionSelectionState = 8,
    kBriefingTextState = 9,
    kMapPreviewState = 10,
    kStrategicMapState = 11,
    kTaskForceState = 12,
    kBattleState = 13,
    kDebriefingState = 14,
};

// The part every screen, panel and pop-up shares: one static object per class, its name, whether it stays loaded
// when closed, its window flags, the screen state its Load publishes, and the press, delay and action of its
// buttons.
class Screen : public shell::GameWindowClass {
public:
    static constexpr std::int32_t kNoAction = -1;
    static constexpr float kCancelDelay = 0.5f;

    Screen(std::string_view name, bool keepResident, std::uint32_t windowFlags, std::int32_t screenState);

    // The client-cancel handler of the network screens: their Update leaves to their fallback screen once the delay
    // has run out. A screen with a wait of its own to end first overrides it.
    virtual void ClientCanceled();

    const std::string_view name;
    // The value Load writes into the shared screen state, or kLeavesScreenState.
    const std::int32_t screenState;
    std::int32_t action = kNoAction;
    float delay = 0.0f;
    bool cancelled = false;

protected:
    // The start of every Load: the base Load, the screen state, and no action or cancel left from an earlier opening.
    void BeginLoad();
    // Buttons are read only while the screen is neither fading nor waiting to act.
    bool TakesPresses() const { return !IsFading() && action == kNoAction; }
    // A button's action waits `seconds` while the screen fades to black.
    void Press(std::int32_t chosen, float seconds);
    // Counts the delay down by the step, except on the first update after an open; true once it has run out.
    bool DelayRanOut(bool firstUpdateAfterOpen, float step);
    // Page 0 becomes the picture (no picture flags), drawn over the whole screen.
    void ShowFullScreenPage(const char* picture);
    // Every open window closes, then `next` opens.
    static void SwitchTo(shell::GameWindowClass& next);
};

} // namespace screens
