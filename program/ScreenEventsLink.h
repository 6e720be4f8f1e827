#pragma once

#include "net/NetNeighbours.h"

// What the network events ask of the screens that exist: the message box with its button's cancel action, the battle
// screen's end, surrender and fade-in (the in-game briefing's fade-in with it), the task-force exchange, the
// client-cancel dispatch to the screen the screen state names, both players' request for the next battle to the
// debriefing, and the lobbies' answers: the client follows the host, the host learns that the other player is ready
// again, the client's lobby reopens.
class ScreenEventsLink : public QN_Net::NetScreens {
public:
    void ShowMessageBox(const QN_Util::String& text, std::int32_t kind, QN_Net::NoticeAction action) override;
    void CloseMessageBox() override;
    void CloseWaitingBox() override;
    void DispatchClientCanceled() override;
    void OnContinueOp() override;
    void RequestDebriefing() override;
    void OnSurrender() override;
    void StartInGameFade() override;
    void OnDataLoaded() override;
    void SetTaskForce(const RVI::GroupList& available, const RVI::GroupList& chosen, std::int32_t points) override;
    void OnTaskForceReceived() override;
    void OnJoinToNextScreen() override;
    void OnPlayerReadyAgain() override;
    void OpenClientLobby() override;
};
