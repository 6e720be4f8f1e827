/*
 * Shows the current campaign's briefing in a pop-up over the battle and closes it once the game is
 * no longer paused. Load builds the page, the text and the button, and OnOpen resets what the last
 * showing left behind. A click seen by HandleMouse sets action and asks the network manager for
 * the unpause; Update then waits for the pause to end and has the interface controller close the
 * window.
 */
#include "screens/InGameBriefingScreen.h"

#include "battleview/InGameScreen.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "gamedata/Campaign.h"
#include "net/NetManager.h"
#include "screens/StaticScreens.h"
#include "shell/audio/Audio.h"
#include "shell/base/LocalSide.h"
#include "shell/base/SharedState.h"
#include "shell/widgets/Button.h"
#include "shell/widgets/TextEdit.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/2d/UtilLibrary.h"
#include "util/CheckedTruncation.h"

namespace screens {
namespace {

constexpr const char* kWindowPicture = "Common\\Briefing_InGame_TAVO.bmp";
constexpr const char* kButtonPicture = "Gizmos\\Editor_But_2.bmp";
constexpr const char* kClickSound = "ClickD.wav";
constexpr std::int32_t kPictureFlags = 0;
constexpr float kTextScale = 0.5f;
constexpr std::int32_t kOpaque = 255;

QN_Util::String BriefingText() {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    if (campaign == nullptr) {
        return InGameBriefingScreen::kNoScenarioText;
    }
    return campaign->GetBriefingText(shell::GetLocalSide() == 1 ? 1 : 0);
}

bool GamePaused() {
    // No network manager counts as not paused, so the close does not wait for an unpause that
    // nothing could run.
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    return manager != nullptr && manager->paused;
}

} // namespace

InGameBriefingScreen::InGameBriefingScreen() : Screen("InGameBriefingScreen", true, kPopUp, kLeavesScreenState) {}

void InGameBriefingScreen::StartFadeIn() {
    StartFade(kFadeFromBlack, kFadeSeconds);
}

void InGameBriefingScreen::OpenBriefing() {
    // An open window returns before anything is touched, so a repeated call drops no order.
    if (visible) {
        return;
    }
    if (ordersMenu.visible) {
        ordersMenu.Close();
    }
    if (OrderPlacementClass* placement = orderPlacement.Get(); placement != nullptr && placement->IsActive()) {
        placement->ClearMarkers();
    }
    if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
        stack->Open(this, 0);
    }
}

void InGameBriefingScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    countdown = 1;
    SetPageBitmap(0, kWindowPicture, kPictureFlags);
    if (pages[0]) {
        pages[0]->destination = kWindowRect;
        pages[0]->dirty = true;
    }
    // The text goes in first and the button second, because kTextGadget and kCloseButton are their
    // places 0 and 1 in the gadget list. The briefing is read here and not in OnOpen, so a
    // reopened window shows the text of this load.
    auto* text = new QN_UI::TextEdit();
    text->SetFont(QN_Util::DefaultFontLarge.Get());
    text->SetScale(kTextScale);
    text->SetColour(0, 0, 0, kOpaque);
    text->SetBoxRect(kTextRect);
    text->SetText(BriefingText(), true);
    text->Disable();
    AddGadget(text);
    auto* button = new QN_UI::Button();
    button->SetStateBitmap(QN_UI::Button::StatePressed, kButtonPicture, kPictureFlags);
    button->SetRect(kButtonRect);
    button->SetClickSound(kClickSound);
    button->SetState(QN_UI::Button::StateNormal);
    AddGadget(button);
    // In battle the window comes into view with the battle's fade-in.
    fadeAlpha = shell::ScreenState == InGameScreen::kScreenState ? 1.0f : 0.0f;
    loaded = true;
}

void InGameBriefingScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
}

void InGameBriefingScreen::OnOpen() {
    GameWindowClass::OnOpen();
    // The window can open again without a new load, so the last close request is cleared and the
    // button its click disabled is enabled again.
    action = kNoAction;
    countdown = 1;
    if (QN_UI::Gadget* button = GetGadget(kCloseButton)) {
        button->Enable();
    }
}

bool InGameBriefingScreen::HandleMouse(float step) {
    if (IsFading()) {
        return false;
    }
    // After the click the mouse is swallowed until the window closes, so each opening asks for the
    // unpause once.
    if (action != kNoAction) {
        return true;
    }
    GameWindowClass::HandleMouse(step);
    QN_UI::Gadget* button = GetGadget(kCloseButton);
    if (button != nullptr && button->clicked) {
        action = kCloseRequested;
        countdown = 0;
        if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
            manager->UnpauseGame();
        }
        button->Disable();
    }
    // Nothing under the window sees clicks while it is open.
    return true;
}

void InGameBriefingScreen::Update(float step) {
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    if (action == kNoAction) {
        return;
    }
    // The click already set countdown to 0, and 0 less a step of 0.02 is cut back to 0, so after a
    // click only the pause holds the window.
    if (!firstAfterOpen) {
        countdown = QN_Util::SaturatedTruncation(static_cast<float>(countdown) - step);
    }
    // The unpause runs some turns later, on both machines at once: until then the battle still stands.
    if (countdown >= 1 || (action == kCloseRequested && GamePaused())) {
        return;
    }
    if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
        stack->Close(this);
    }
}

void InGameBriefingScreen::Render() {
    GameWindowClass::Render();
    RenderFade();
}

} // namespace screens
