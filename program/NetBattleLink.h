#pragma once

#include "net/BattleOrders.h"

namespace RVI {
class CMapManager;
}

// What the lock-step layer asks of the battle and the strategic map: the battle's orders and flags, and the map
// manager's part.
class NetBattleLink : public QN_Net::BattleOrders {
public:
    explicit NetBattleLink(RVI::CMapManager& maps) : maps_(maps) {}

    // The zone outlines of deployment go when the battle phase starts.
    void ClearOutlines() override;
    // An armed location-owner refresh starts its timer here, on the same turn on both machines.
    void OnFrameExecuted() override;

private:
    RVI::CMapManager& maps_;
};
