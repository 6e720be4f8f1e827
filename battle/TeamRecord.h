#pragma once

#include "battle/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "gamedata/TypeTables.h"

#include <array>
#include <cstdint>

namespace QN_Util {
class StateHasher;
}

namespace battle {

class soldier;

// A vehicle or gun of the battle: a copy of its vehicle type with what combat changes on it (weapons on the
// mounts, their ammunition, the crew, the damage).
struct team_record {
    static constexpr int kNameBytes = 28;
    static constexpr int kSlotLists = 2;
    static constexpr int kMounts = 4;
    static constexpr int kPositions = kSlotLists * kMounts;
    static constexpr int kMountFrameValues = 12;
    // Columns of the vehicle copy.
    static constexpr int kVehicleKindColumn = 24;
    static constexpr int kCrewCountColumn = 35;
    static constexpr int kMainSetColumn = 36;
    static constexpr std::array<int, kSlotLists> kMountWeaponColumn{40, 72};
    static constexpr std::array<int, kSlotLists> kMountStockColumn{52, 84};

    team_record() { init_name(); }

    // The defaults of a fresh record: name "Unknown", its id -1, the damage bytes clear.
    void init_name();

    // Index into the vehicle copy of a mount's weapon, and of its stock of one ammunition kind.
    static int mount_weapon_column(int list, int mount) { return kMountWeaponColumn[list] + mount; }
    static int mount_stock_column(int list, int mount, int kind) {
        return kMountStockColumn[list] + kAmmunitionKinds * mount + kind;
    }

    // The slot queries: list 0 or 1, mount 0-3, kind 0-4; any other list answers "none".
    bool slot_in_use(int list, int mount) const;
    WeaponInstanceIndex slot_weapon(int list, int mount) const;
    bool slot_has_ammunition(int list, int mount, int kind) const;
    // The mounted weapon instance is out of use (flag 4).
    bool slot_weapon_flag(int list, int mount) const;
    // A weapon that counts and is supplied for the kind (flag 8 supplies only the kind its instance names).
    bool slot_counts_kind(int list, int mount, int kind) const;

    bool out_of_the_fight() const { return destroyed != 0 || knocked_out != 0; }

    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::array<char, kNameBytes> name{};
    std::int32_t name_id = kNone;
    // One flag per weapon position, mount + 4 x list.
    std::array<std::uint8_t, kPositions> mount_damaged{};
    std::uint8_t immobilized = 0;
    std::uint8_t damaged = 0;
    std::uint8_t knocked_out = 0;
    std::uint8_t destroyed = 0;
    std::uint8_t abandoned = 0;
    std::int32_t crew_class = 0;
    std::uint8_t crew_exposed = 0;
    std::int32_t exposure_timer = 0;
    soldier* vehicle_object = nullptr;
    SoldierIndex vehicle_object_index = kNone;
    TeamIndex team_id = kNone;
    GroupIndex group_index = kNone;
    std::int32_t team_value = kNone;
    TeamRecordIndex index = kNone;
    Side side = kNone;
    std::int32_t nationality = kNone;
    std::array<std::int32_t, 4> team_values{};
    std::array<std::array<std::int32_t, kMountFrameValues>, kPositions> mount_frames{};
    std::array<std::int32_t, 4> counters{};
    float factor = 0.2f;
    std::int32_t movement_state = 0;
    engine::Vector3 position{};
    float hull_heading = 0.0f;
    float turret_heading = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    float hull_turn_rate = 0.0f;
    float turret_turn_rate = 0.0f;
    std::uint8_t turret_present = 0;
    float turret_aim = 0.0f;
    std::array<engine::Vector3, 2> turret_aim_points{};
    std::array<float, kPositions> mount_aim{};
    // Crew shown out of the hatches, and whether the type has hatches (1).
    std::uint8_t hatch_open = 0;
    std::int32_t hatch_type = 0;
    std::int32_t mobility_type = 0;
    std::int32_t main_mount = 0;
    std::uint8_t path_flag = 0;
    RV_GameSystem::VehicleRecord vehicle{};
    // The soldier manning each weapon position, mount + 4 x list.
    std::array<SoldierIndex, kPositions> crew_positions{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
};

} // namespace battle
