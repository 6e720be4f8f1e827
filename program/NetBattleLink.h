#pragma once

#include "net/NetNeighbours.h"

namespace RVI {
class CMapManager;
}

// What the lock-step layer asks of the battle and the strategic map: the map manager's part. The battle's part keeps
// the stand-in's answers until the battle installs its own.
class NetBattleLink : public QN_Net::NetBattle {
public:
    explicit NetBattleLink(RVI::CMapManager& maps) : maps_(maps) {}

    // The zone outlines of deployment go when the battle phase starts.
    void ClearOutlines() override;
    // An armed location-owner refresh starts its timer here, on the same turn on both machines.
    void OnFrameExecuted() override;

private:
    RVI::CMapManager& maps_;
};
