/*
 * Posts a confirmed surrender as a network event stamped with the manager's phase, its next turn
 * and the local slot, and does nothing without a network manager or while the battle screen is
 * hidden.
 */
#include "screens/SurrenderPopUpScreen.h"

#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "screens/StaticScreens.h"
#include "util/RefPtr.h"

namespace screens {

SurrenderPopUpScreen::SurrenderPopUpScreen()
    : ConfirmPopUp("SurrenderPopUpScreen", "Common\\Surrender_Box_TAVO.bmp", kCancelRect, kSurrenderRect) {}

void SurrenderPopUpScreen::OnConfirm() {
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    // Only a running battle can be surrendered.
    if (manager == nullptr || !inGameScreen.visible) {
        return;
    }
    const QN_Util::RefPtr<QN_Net::Event> surrender(
        new QN_Net::EventSurrender(manager->phase, manager->nextFrameTurn, manager->LocalSlot()));
    manager->EnqueueEvent(surrender.Get());
}

} // namespace screens
