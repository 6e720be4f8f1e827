#pragma once

#include "battle/records/BattleLimits.h"
#include "util/Installed.h"
#include "util/String.h"

#include <cstdint>
#include <vector>

namespace battle {

// Groups of one type a player bought: the group database's row and how many.
struct BoughtGroups {
    std::int32_t row = kNone;
    std::int32_t count = 0;
};

// What the battle's set-up asks of the player and map managers: the player slots with their sides and bought
// forces, and the map manager's cells, size and owners. The computer opponent's set-up installs them. The base
// class answers as no managers do: no player slot, nothing bought, no map to step; it keeps the map size and the
// player manager's state it is told.
class ForceManagers {
public:
    virtual ~ForceManagers() = default;

    // The client of a network game has the host's scenario choice (and the options that travel with it); until
    // then nothing may read the options for a battle. Without a session there is nothing to wait for.
    virtual bool host_settings_adopted() { return true; }

    virtual void buy_computer_forces() {}
    virtual void init_map_manager() {}
    // The map of the named world, once its battle grids stand: its "MapSize.txt" entry gives `cells`.
    virtual void set_map_size(const QN_Util::String& /*world_name*/, std::int32_t cells) { map_size_cells = cells; }
    virtual std::int32_t player_slot_count() { return 0; }
    // kNone for a slot no player has.
    virtual Side side_of_slot(std::int32_t /*slot*/) { return kNone; }
    virtual std::vector<BoughtGroups> bought_groups(std::int32_t /*slot*/) { return {}; }
    // This machine's player slot: 1 on a network client, else 0.
    virtual std::int32_t client_slot() { return 0; }
    // The nationality of the first group of the slot's side; kNone when there is none.
    virtual std::int32_t player_group_value(std::int32_t /*slot*/) { return kNone; }
    // The map manager's cells and their records, then after placement their refresh and the owners.
    virtual void load_map_cells() {}
    virtual void refresh_map_cells() {}
    virtual void init_player_manager() {}
    // A group has finished its orders: its player (the computer opponent) may give it new ones.
    virtual void report_group_ready(GroupIndex /*group*/) {}
    // The player manager's state; a training battle puts it to kTrainingState when it starts.
    static constexpr std::int32_t kTrainingState = 8;
    virtual void set_player_manager_state(std::int32_t state) { player_manager_state = state; }

    std::int32_t player_manager_state = 0;

    std::int32_t map_size_cells = 0;
};

inline QN_Util::Installed<ForceManagers> forceManagers;

// The installed managers, or while none is installed the base class's answers: no players, no map.
ForceManagers& force_managers();

// The current campaign battle's force list of a side.
std::vector<BoughtGroups> battle_force_list(Side side);

} // namespace battle
