/*
 * Plays the result film and then goes back to the debriefing. Load reads both sides' result levels
 * and opens the local side's film; Render updates the film and clears `playing` when that reports
 * false; Update watches for a skip and, once `playing` is false, runs `returnDelay` down and
 * switches screens. An empty `video` means there is nothing to show, and Update then leaves at
 * once.
 */
#include "screens/VictoryVideoScreen.h"

#include "ai/PlayerManager.h"
#include "screens/SkipInput.h"
#include "screens/StaticScreens.h"
#include "shell/audio/Audio.h"
#include "shell/base/SharedState.h"

#include <array>

namespace screens {
namespace {

constexpr const char* kBlackPicture = "Common\\BlackFade.bmp";
constexpr std::int32_t kLeftButton = 0;
constexpr std::int32_t kAllies = 0;
constexpr std::int32_t kAxis = 1;

// By result level, major defeat first.
constexpr std::array<const char*, VictoryVideoScreen::kLevels> kAlliedFilms{
    "AMMDefeat.avi", "AMDefeat.avi", "AMDraw.avi", "AMVictory.avi", "AMMVictory.avi"};
constexpr std::array<const char*, VictoryVideoScreen::kLevels> kAxisFilms{"GEMDefeat.avi", "GEDefeat.avi", "GEDraw.avi",
                                                                          "GEVictory.avi", "GEMVictory.avi"};

// The result level of the player on that side; none without players.
std::int32_t LevelOfSide(RVI::CPlayerManager* players, std::int32_t side) {
    return players != nullptr ? players->GetBattleResult(players->FindPlayerBySide(side))
                              : RVI::CPlayerManager::kNoResult;
}

} // namespace

VictoryVideoScreen::VictoryVideoScreen()
    : Screen("VictoryVideoScreen", false, kFullScreenPicture, kLeavesScreenState) {}

const char* VictoryVideoScreen::FilmFor(std::int32_t localSide, std::int32_t level) {
    // Checked before the cast, so a negative level, such as the -1 the level fields start with,
    // does not become an array index.
    if (level < 0 || level >= kLevels) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(level);
    switch (localSide) {
        case kAllies:
            return kAlliedFilms[index];
        case kAxis:
            return kAxisFilms[index];
        default:
            return nullptr;
    }
}

void VictoryVideoScreen::Load() {
    if (loaded) {
        return;
    }
    shell::stop_music();
    BeginLoad();
    RVI::CPlayerManager* players = RVI::thePlayerManager;
    alliedLevel = LevelOfSide(players, kAllies);
    axisLevel = LevelOfSide(players, kAxis);
    // Drops the film of an earlier visit. If none is opened below, `video` stays empty and the
    // next Update returns to the debriefing.
    video.Reset();
    // Only the debriefing opens the film; opened from anywhere else, the screen goes back to it at once.
    if (shell::ScreenState == kDebriefingState && players != nullptr) {
        const std::int32_t side = players->GetLocalSide();
        // A side that is neither of the two gets the Axis level here, but FilmFor answers null for
        // it.
        const char* film = FilmFor(side, side == kAllies ? alliedLevel : axisLevel);
        if (film != nullptr) {
            video = QN_Util::Video::Open(film);
        }
    }
    ShowFullScreenPage(kBlackPicture);
    playing = true;
    returnDelay = kReturnDelay;
    loaded = true;
}

void VictoryVideoScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
    video.Reset();
}

bool VictoryVideoScreen::HandleMouse(float /*step*/) {
    return false;
}

void VictoryVideoScreen::Update(float step) {
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    if (!video) {
        ReturnToDebriefing();
        return;
    }
    if (playing && (SkipKeyHeld() || MouseButtonHeld(kLeftButton))) {
        playing = false;
    }
    if (!playing) {
        // The step of the first update is not taken off the delay. After that, steps of 0.5 s use
        // up the 4 s in eight updates.
        if (!firstAfterOpen) {
            returnDelay -= step;
        }
        if (returnDelay <= 0.0f) {
            ReturnToDebriefing();
            return;
        }
    }
    video->AdvanceClock(step);
}

void VictoryVideoScreen::Render() {
    GameWindowClass::Render();
    // Once `playing` is false the film is no longer updated, also while the delay is still
    // running.
    if (video && playing && !video->Update()) {
        playing = false;
    }
}

void VictoryVideoScreen::ReturnToDebriefing() {
    SwitchTo(debriefingScreen);
}

} // namespace screens
