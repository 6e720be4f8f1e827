/*
 * Shows the briefing strip over a preview battle and lets the player scroll the text or go back.
 * HandleMouse scrolls at once but only notes a Back press; Update carries it out when the shared
 * delay has run out, so the battle is not freed in the middle of mouse handling. A cancel raised
 * elsewhere waits for the same delay and leads to the multiplayer page instead. Unload clears away
 * whatever battle or world is still there, so the ways out need no clean-up of their own.
 */
#include "screens/MapScreen.h"

#include "ai/PlayerManager.h"
#include "battle/BattleCreation.h"
#include "battle/records/Scenario.h"
#include "gamedata/Campaign.h"
#include "net/NetManager.h"
#include "screens/FrontEndButtons.h"
#include "screens/StaticScreens.h"
#include "shell/Application.h"
#include "shell/audio/Audio.h"
#include "shell/base/SharedState.h"
#include "shell/widgets/TextEdit.h"
#include "util/2d/UtilLibrary.h"

#include <algorithm>

namespace screens {
namespace {

constexpr const char* kStripPicture = "MapScreen\\Map_Screen.bmp";
constexpr const char* kBackPicture = "Gizmos\\Back_Arrow.bmp";
constexpr const char* kScrollUpPicture = "Gizmos\\Scroll_Arrow_Up.bmp";
constexpr const char* kScrollDownPicture = "Gizmos\\Scroll_Arrow_Down.bmp";
constexpr std::int32_t kPictureFlags = 0;
constexpr float kTextScale = 0.5f;
constexpr std::int32_t kOpaque = 255;
constexpr std::int32_t kTextLength = 1024;
// Left-aligned, unfiltered.
constexpr std::int32_t kPausedFlags = 0;
constexpr float kPausedScale = 1.0f;

// The briefing of the local side, Allied (0) or Axis (1); none for another side.
QN_Util::String LocalBriefing() {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    const RVI::CPlayerManager* players = RVI::thePlayerManager;
    // Without a campaign or a player manager the briefing is empty and the screen still opens.
    if (campaign == nullptr || players == nullptr) {
        return {};
    }
    const std::int32_t side = static_cast<std::int32_t>(players->GetLocalSide());
    return side == 0 || side == 1 ? campaign->GetBriefingText(side) : QN_Util::String();
}

} // namespace

MapScreen::MapScreen() : Screen("MapScreen", false, kInBattle, kMapPreviewState) {}

void MapScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    pausedFont = QN_Util::DefaultFontLargeBold;
    // Update waits this delay out before it acts on a press or a cancel.
    delay = kOpenDelay;
    SetPageBitmap(0, kStripPicture, kPictureFlags);
    if (pages[0]) {
        pages[0]->destination = kStripRect;
        pages[0]->dirty = true;
    }
    // The gadgets are added in the order of GadgetIndex, since HandleMouse and ScrollText look
    // them up by those numbers.
    AddGadget(MakeFrontEndButton(kBackRect, kBackPicture, true));
    auto* text = new QN_UI::TextEdit();
    text->SetFont(QN_Util::DefaultFontLarge.Get());
    text->SetScale(kTextScale);
    text->SetColour(0, 0, 0, kOpaque);
    text->SetMaxLength(kTextLength);
    text->SetBoxRect(kTextRect);
    text->SetText(LocalBriefing(), false);
    text->SetFirstLine(0);
    // The briefing is only for reading; the two arrows move it through ScrollText.
    text->Disable();
    text->SetState(0);
    AddGadget(text);
    AddGadget(MakeFrontEndButton(kScrollUpRect, kScrollUpPicture, false));
    AddGadget(MakeFrontEndButton(kScrollDownRect, kScrollDownPicture, false));
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

void MapScreen::Unload() {
    // The preview battle ends with the screen, whichever way it was left.
    if (battle::scenario_instance != nullptr) {
        battle::free_battle();
    } else if (shell::BattleWorldLoaded) {
        // A world can be loaded with no scenario in it, and then it is unloaded by itself. Neither
        // branch depends on `loaded`.
        shell::UnloadWorld();
    }
    if (loaded) {
        GameWindowClass::Unload();
    }
    pausedFont.Reset();
}

// The first line stays between 0 and the last full view: with 20 lines and 6 visible, `last` is
// 14, and a step down from 14 stays there. A text shorter than the box would give a negative
// `last`; raising it to 0 keeps the clamp's bounds in order and the text at its top.
void MapScreen::ScrollText(std::int32_t lines) {
    auto* text = dynamic_cast<QN_UI::TextEdit*>(GetGadget(kBriefingText));
    if (text == nullptr) {
        return;
    }
    const std::int32_t last = std::max(0, text->GetLineCount() - text->GetVisibleLineCount());
    text->SetFirstLine(std::clamp(text->GetFirstLine() + lines, 0, last));
}

bool MapScreen::HandleMouse(float step) {
    if (!TakesPresses()) {
        return false;
    }
    const bool result = GameWindowClass::HandleMouse(step);
    if (WasClicked(GetGadget(kBackButton))) {
        Press(kBack, kBackDelay);
    }
    if (WasClicked(GetGadget(kScrollUp))) {
        ScrollText(-1);
    }
    if (WasClicked(GetGadget(kScrollDown))) {
        ScrollText(1);
    }
    return result;
}

void MapScreen::Update(float step) {
    // Taken before the base update runs, so that DelayRanOut gets the value this step began with.
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    if (!DelayRanOut(firstAfterOpen, step)) {
        return;
    }
    if (action == kBack) {
        // Cleared before the switch so that one press is carried out once.
        action = kNoAction;
        if (battle::scenario_instance != nullptr) {
            battle::free_battle();
        }
        SwitchTo(gameScreen);
    } else if (action == kNoAction && cancelled) {
        // Reached only with no press pending, so a Back already under way wins over a cancel.
        cancelled = false;
        SwitchTo(multiplayerScreen);
    }
}

void MapScreen::Render() {
    GameWindowClass::Render();
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (manager != nullptr && manager->paused && pausedFont) {
        pausedFont->DrawText(kPausedText, kPausedX, kPausedY, kPausedScale, kPausedScale, kPausedFlags);
    }
    // Drawn last so that the fade also covers the PAUSED text.
    RenderFade();
}

} // namespace screens
