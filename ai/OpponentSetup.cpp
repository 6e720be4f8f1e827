/*
 * Passes each step of battle set-up on to the map manager or the player manager, both held by
 * reference and so required to outlive this object. Cells exist only once the map has a size, so
 * sizing comes before loading. Corners and frontlines are worked out from the loaded cells, so the
 * refresh comes last.
 */
#include "ai/OpponentSetup.h"

#include "ai/MapManager.h"
#include "ai/Player.h"
#include "ai/PlayerManager.h"

namespace RVI {

void OpponentSetup::init_map_manager() {
    maps_.Init();
}

void OpponentSetup::set_map_size(const QN_Util::String& world_name, std::int32_t cells) {
    // The count is only recorded here; it is not passed on to the map manager.
    map_size_cells = cells;
    maps_.SizeToSquareGrid(world_name);
}

void OpponentSetup::load_map_cells() {
    // A battle without control points has no zones and still has its victory locations.
    maps_.LoadCells();
    maps_.LoadCellRecords();
}

void OpponentSetup::refresh_map_cells() {
    maps_.RefreshCells();
    // Frontlines are stored copies of cells and do not follow later owner changes, so they are
    // rebuilt once the zones are loaded.
    maps_.RecomputeFrontlines();
}

void OpponentSetup::buy_computer_forces() {
    // The slots released with the last battle come back as the default two.
    if (players_.GetPlayerCount() == 0) {
        players_.CreatePlayers();
    }
    players_.BuyComputerForces();
}

std::int32_t OpponentSetup::player_slot_count() {
    return players_.GetPlayerCount();
}

battle::Side OpponentSetup::side_of_slot(std::int32_t slot) {
    return players_.GetPlayerSide(slot);
}

std::vector<battle::BoughtGroups> OpponentSetup::bought_groups(std::int32_t slot) {
    std::vector<battle::BoughtGroups> bought;
    // A slot without a player yields an empty list, the same answer as a player with no force.
    if (CPlayer* player = players_.GetPlayer(slot)) {
        const GroupList& force = player->GetForce();
        for (int k = 0; k < force.GetCount(); ++k) {
            bought.push_back({force.GetEntry(k).groupType, force.GetEntry(k).count});
        }
    }
    return bought;
}

std::int32_t OpponentSetup::client_slot() {
    return players_.IsClient();
}

std::int32_t OpponentSetup::player_group_value(std::int32_t slot) {
    return players_.GetPlayerGroupValue(slot);
}

void OpponentSetup::init_player_manager() {
    players_.Init();
}

void OpponentSetup::set_player_manager_state(std::int32_t state) {
    ForceManagers::set_player_manager_state(state);
    players_.GiveInput(state);
}

void OpponentSetup::report_group_ready(battle::GroupIndex group) {
    players_.ReportGroupReady(group);
}

} // namespace RVI
