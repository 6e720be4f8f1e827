#pragma once

#include "net/NetNeighbours.h"

// What the network events ask of the screens that exist: the battle screen's end, surrender and fade-in (the in-game
// briefing's fade-in with it), the client-cancel dispatch to the screen the screen state names, and both players'
// request for the next battle to the debriefing. The other answers stay the base class's until their screens come
// (issues 64-66).
class ScreenEventsLink : public QN_Net::NetScreens {
public:
    void DispatchClientCanceled() override;
    void OnContinueOp() override;
    void RequestDebriefing() override;
    void OnSurrender() override;
    void StartInGameFade() override;
};
