#pragma once

#include "battleview/InGameWindows.h"
#include "shell/windows/GameWindowClass.h"

#include <array>
#include <cstdint>

namespace QN_UI {
class Switch;
}

// The window of a running battle (screen state 13): a toolbar of four switches at the top-left corner, the battle's
// hotkeys, the auto-pause, the watches that end the battle (time limit, decided battle, a side holding every victory
// location for two minutes, surrender), the end-of-battle events and the way on to the debriefing; it draws "PAUSED"
// and the capture-all countdown over the battle. Its Load loads the battle's child windows and its first update opens
// them. Nothing here writes battle state: pauses and the end go out as network events, orders through the order
// placement.
class InGameScreen : public shell::GameWindowClass {
public:
    static constexpr std::int32_t kScreenState = 13;
    static constexpr float kDebriefingDelay = 1.0f;
    static constexpr std::int32_t kCaptureAllMs = 120000;
    // The toolbar's switches, in gadget order.
    enum ToolbarSwitch : std::int32_t {
        kPanelSwitch,
        kJumpMapSwitch,
        kMessagesSwitch,
        kOrdersMenuSwitch,
        kSwitchCount
    };
    static constexpr std::int32_t kToolbarRight = 80;
    static constexpr std::int32_t kToolbarBottom = 20;

    InGameScreen();

    void Load() override;
    void Unload() override;
    void Update(float step) override;
    bool HandleMouse(float step) override;
    bool HandleKey(float step) override;
    void Render() override;

    // Called as the network events execute: a surrender ends the battle; the end events ask for the debriefing; the
    // battle's fade-in shows it.
    void OnSurrender();
    void OnClientCanceled() { clientCancelled = true; }
    void RequestDebriefing() { debriefingRequested = true; }
    void StartFadeIn() { StartFade(kFadeFromBlack, kFadeSeconds); }
    // The escape and surrender pop-ups closed: nothing to do.
    void OnPopUpResume() {}

    // The camera and selection hotkeys.
    void SelectPreviousGroup();
    void SelectNextGroup();
    void SelectNextSoldier();
    void ToggleFollowGroup();
    void ToggleFollowSoldier();

    QN_UI::Switch* GetSwitch(ToolbarSwitch which) const;
    // Whether holding every victory location ends the battle: the options' choice in single play, in network play
    // the one both machines took with the scenario data.
    static bool CaptureAllEndsBattle();

    float debriefingDelay = kDebriefingDelay;
    // The battle is over: the keys Esc, P, I, U, J and O and the order hotkeys stop.
    bool ending = false;
    bool clientCancelled = false;
    bool debriefingRequested = false;
    bool endEventsSent = false;
    // The auto-pause schedule, in milliseconds of the game clock.
    std::int32_t previousAutoPause = 0;
    std::int32_t nextAutoPause = 0;
    // A side holds every victory location: the countdown shows until the deadline on the game clock.
    bool countdownRunning = false;
    std::int32_t captureAllDeadline = 0;
    // The network phase is deployment: the deploy hotkey works.
    bool deploymentHotkeyAllowed = true;

private:
    void AddToolbar();
    void LoadChildren();
    void UnloadChildren();
    void OpenChildren();
    // The battle ends here: the panel is locked.
    void EndBattle();
    void WatchCaptureAll();
    void WatchAutoPause();
    void WatchTimeLimit();
    void CloseOrdersForLostGroup();
    void SendEndEvents();
    void CountDownToDebriefing(bool firstUpdateAfterOpen, float step);
    void LeaveFor(InGameWindows::Window next);
    // The switches clicked in this pass toggle what they show, unless the orders menu lies under the cursor.
    void ToolbarClicks(std::int32_t x, std::int32_t y);
    void Toggle(ToolbarSwitch which);
    void FlipSwitch(ToolbarSwitch which);
    bool HandleTableKeys();
    bool HandleOrderKeys();
    void DrawCountdown();
    // The group found from the primary group, walking down or up the table, made the selection; the camera follows
    // the primary group whatever was found.
    void CycleGroups(std::int32_t direction);
};
