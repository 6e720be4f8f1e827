#pragma once

#include "shell/base/Neighbours.h"
#include "util/StateHash.h"

namespace RVI {

class CMapManager;
class CPlayerManager;

// The computer opponent's step in the application's update, the map manager's then the players', and its share of the
// battle-state digest.
class OpponentUpdates : public shell::OpponentServices, public QN_Util::StateHashContributor {
public:
    OpponentUpdates(CMapManager& maps, CPlayerManager& players) : maps_(maps), players_(players) {}

    void UpdateManagers() override;
    void AddToStateHash(QN_Util::StateHasher& hasher) const override;

private:
    CMapManager& maps_;
    CPlayerManager& players_;
};

} // namespace RVI
