#pragma once

#include "shell/base/Neighbours.h"

namespace RVI {

class CMapManager;

// The computer opponent's step in the application's update: the map manager's now; the player manager's follows
// it when that comes.
class OpponentUpdates : public shell::OpponentServices {
public:
    explicit OpponentUpdates(CMapManager& maps) : maps_(maps) {}

    void UpdateManagers() override;

private:
    CMapManager& maps_;
};

} // namespace RVI
