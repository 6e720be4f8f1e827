#pragma once

#include "battle/records/ForceManagers.h"

namespace RVI {

class CMapManager;
class CPlayerManager;

// The computer opponent's part of a battle's set-up: the map manager's steps and the player manager's slots. Every
// slot fields the force its player holds: the one the computer bought, or the one a person bought in the purchase.
class OpponentSetup : public battle::ForceManagers {
public:
    OpponentSetup(CMapManager& maps, CPlayerManager& players) : maps_(maps), players_(players) {}

    void init_map_manager() override;
    // The square grid gives the size; the "MapSize.txt" entry is only checked against it.
    void set_map_size(const QN_Util::String& world_name, std::int32_t cells) override;
    void load_map_cells() override;
    void refresh_map_cells() override;

    void buy_computer_forces() override;
    std::int32_t player_slot_count() override;
    battle::Side side_of_slot(std::int32_t slot) override;
    std::vector<battle::BoughtGroups> bought_groups(std::int32_t slot) override;
    std::int32_t client_slot() override;
    std::int32_t player_group_value(std::int32_t slot) override;
    void init_player_manager() override;
    void set_player_manager_state(std::int32_t state) override;
    void report_group_ready(battle::GroupIndex group) override;

private:
    CMapManager& maps_;
    CPlayerManager& players_;
};

} // namespace RVI
