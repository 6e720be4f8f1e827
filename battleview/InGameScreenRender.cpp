/*
 * Draws the battle screen's overlays: the base window first, then the pause text and the
 * capture-all countdown, and the fade last so that it covers them too. It only reads the state
 * that the update and the network manager keep.
 */
#include "battleview/InGameScreen.h"

#include "net/NetManager.h"
#include "shell/windows/GameWindowClass.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"
#include "util/String.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPausedText = 27;
constexpr std::int32_t kPausedX = 512;
constexpr std::int32_t kPausedY = 300;
constexpr float kPausedScale = 1.05f;
// The minutes end at 491 and the seconds start at 496, so the two parts stay in place beside the
// gap however wide the digits are.
constexpr std::int32_t kCountdownMinutesRight = 491;
constexpr std::int32_t kCountdownSecondsLeft = 496;
constexpr std::int32_t kCountdownY = 594;
constexpr float kCountdownScale = 0.75f;
constexpr std::uint32_t kCountdownColour = 0xFFFF1E32;

// The resource is read at the first call and kept for later frames.
const QN_Util::String& PausedText() {
    static const QN_Util::String text = QN_Util::String::FromResource(kPausedText);
    return text;
}

} // namespace

void InGameScreen::Render() {
    GameWindowClass::Render();
    QN_Util::Font2* font = QN_Util::DefaultFontLarge.Get();
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    const shell::GameWindowClass* briefing = BattleWindows().Find(InGameWindows::kBriefing);
    // An open briefing suppresses the pause text.
    if (font != nullptr && manager != nullptr && manager->paused && (briefing == nullptr || !briefing->visible)) {
        font->DrawText(PausedText(), kPausedX, kPausedY, kPausedScale, kPausedScale,
                       QN_Util::Font2::kDrawCentre | QN_Util::Font2::kDrawLinear);
    }
    if (font != nullptr && countdownRunning && CaptureAllEndsBattle()) {
        DrawCountdown();
    }
    RenderFade();
}

// Needs the large font, which Render has tested before calling.
void InGameScreen::DrawCountdown() {
    QN_Util::Font2& font = *QN_Util::DefaultFontLarge;
    const std::int32_t clock = QN_Net::TheNetManager != nullptr ? QN_Net::TheNetManager->gameClock : 0;
    // A deadline already passed shows as zero. With 75500 ms left this gives 75 seconds, drawn as
    // 1 and :15.
    const std::int32_t secondsLeft = std::max(captureAllDeadline - clock, 0) / 1000;
    char minutes[16];
    char seconds[16];
    std::snprintf(minutes, sizeof minutes, "%d", secondsLeft / 60);
    std::snprintf(seconds, sizeof seconds, ":%02d", secondsLeft % 60);
    // The font object is shared, so its colour is saved here and put back after both texts.
    const std::uint32_t colour = font.colour;
    font.colour = kCountdownColour;
    font.DrawText(minutes, kCountdownMinutesRight, kCountdownY, kCountdownScale, kCountdownScale,
                  QN_Util::Font2::kDrawRight | QN_Util::Font2::kDrawLinear);
    font.DrawText(seconds, kCountdownSecondsLeft, kCountdownY, kCountdownScale, kCountdownScale,
                  QN_Util::Font2::kDrawLinear);
    font.colour = colour;
}
