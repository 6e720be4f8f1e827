#pragma once

#include "battle/ForceManagers.h"

namespace RVI {

class CMapManager;

// The computer opponent's part of a battle's set-up: the map manager's steps. The player steps keep the battle's
// stand-in answers until the player manager comes.
class OpponentSetup : public battle::ForceManagers {
public:
    explicit OpponentSetup(CMapManager& maps) : maps_(maps) {}

    void init_map_manager() override;
    // The square grid gives the size; the "MapSize.txt" entry is only checked against it.
    void set_map_size(const QN_Util::String& world_name, std::int32_t cells) override;
    void load_map_cells() override;
    void refresh_map_cells() override;

private:
    CMapManager& maps_;
};

} // namespace RVI
