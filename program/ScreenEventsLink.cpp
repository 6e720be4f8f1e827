/*
 * Turns the network layer's events into calls on the static screen objects and the shared message
 * box. No state is kept here, so each call acts on the screens as they are at that moment. The
 * method alone settles which screen is told, except in the fade-in, which goes by visibility, and
 * in the reopening of the client's lobby, which needs a window stack.
 */
#include "program/ScreenEventsLink.h"

#include "screens/ClientCancel.h"
#include "screens/LoadingBox.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/windows/InterfaceControllerClass.h"

void ScreenEventsLink::ShowMessageBox(const QN_Util::String& text, std::int32_t kind, QN_Net::NoticeAction action) {
    // Stays null for every action but the two below, and the box then gets no callback in either
    // place.
    screens::MessageBoxScreen::Callback callback = nullptr;
    if (action == QN_Net::NoticeAction::DispatchClientCanceled) {
        callback = &screens::DispatchClientCanceled;
    } else if (action == QN_Net::NoticeAction::PostClientCanceled) {
        callback = &screens::PostClientCanceled;
    }
    // The action belongs to the box's one button.
    const bool onOk = (kind & screens::MessageBoxScreen::kOk) != 0;
    screens::messageBoxScreen.Show(text, kind, onOk ? callback : nullptr, onOk ? nullptr : callback);
}

void ScreenEventsLink::CloseMessageBox() {
    screens::messageBoxScreen.Close();
}

void ScreenEventsLink::CloseWaitingBox() {
    screens::messageBoxScreen.CloseWait();
}

void ScreenEventsLink::DispatchClientCanceled() {
    screens::DispatchClientCanceled();
}

void ScreenEventsLink::OnContinueOp() {
    screens::debriefingScreen.OnContinueOp();
}

void ScreenEventsLink::RequestDebriefing() {
    screens::inGameScreen.RequestDebriefing();
}

void ScreenEventsLink::OnSurrender() {
    screens::inGameScreen.OnSurrender();
}

// The two screens are tested independently, so both fade in if both are visible. The loading box
// is closed only with the battle screen's fade; the briefing's fade leaves it alone.
void ScreenEventsLink::StartInGameFade() {
    if (screens::inGameScreen.visible) {
        screens::inGameScreen.StartFadeIn();
        screens::CloseLoadingBox();
    }
    if (screens::inGameBriefingScreen.visible) {
        screens::inGameBriefingScreen.StartFadeIn();
    }
}

void ScreenEventsLink::OnDataLoaded() {
    screens::taskForceScreen.OnDataLoaded();
}

void ScreenEventsLink::SetTaskForce(const RVI::GroupList& available, const RVI::GroupList& chosen,
                                    std::int32_t points) {
    screens::taskForceScreen.SetTaskForce(available, chosen, points);
}

void ScreenEventsLink::OnTaskForceReceived() {
    screens::taskForceScreen.OnTaskForceReceived();
}

void ScreenEventsLink::OnJoinToNextScreen() {
    screens::mpJoinScreen.OnJoinToNextScreen();
}

void ScreenEventsLink::OnPlayerReadyAgain() {
    screens::mpHostScreen.OnPlayerReadyAgain();
}

void ScreenEventsLink::OpenClientLobby() {
    if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
        // What is open goes first, so that the join screen does not end up on top of the old
        // screens.
        stack->CloseAll();
        stack->Open(&screens::mpJoinScreen, 0);
    }
}
