#include "program/ScreenEventsLink.h"

#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/windows/InterfaceControllerClass.h"

void ScreenEventsLink::DispatchClientCanceled() {
    if (shell::ScreenState == InGameScreen::kScreenState) {
        screens::inGameScreen.OnClientCanceled();
        return;
    }
    for (shell::GameWindowClass* window : screens::AllScreens()) {
        auto* screen = dynamic_cast<screens::Screen*>(window);
        if (screen != nullptr && screen->screenState == shell::ScreenState) {
            screen->ClientCanceled();
            return;
        }
    }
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

void ScreenEventsLink::StartInGameFade() {
    if (screens::inGameScreen.visible) {
        screens::inGameScreen.StartFadeIn();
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
        stack->CloseAll();
        stack->Open(&screens::mpJoinScreen, 0);
    }
}
