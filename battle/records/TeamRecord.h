#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "gamedata/TypeTables.h"

#include <array>
#include <cstdint>

namespace QN_Util {
class StateHasher;
}

namespace engine {
struct Atomic;
struct EngineFrame;
} // namespace engine

namespace battle {

class soldier;

// A wheel or track wheel of the vehicle model, spun as the vehicle moves and turns.
struct VehicleWheel {
    // 1 or 2: the side that drives a turn with the turn direction flag clear or set.
    std::int32_t side = 0;
    float size = 0.0f;
    engine::EngineFrame* frame = nullptr;
    // Degrees.
    float angle = 0.0f;
};

// A weapon mount of the vehicle model, turned toward its wanted heading within its arc.
struct VehicleMount {
    engine::EngineFrame* frame = nullptr;
    engine::EngineFrame* muzzle = nullptr;
    // Degrees; an arc of 360 turns all round.
    std::int32_t arc = 360;
    std::int32_t limit = 0;
    std::int32_t centre = 0;
    // Degrees, relative to the hull (or to the turret for the mounts on it).
    float angle = 0.0f;
    // Radians; 0 means none.
    float wanted_heading = 0.0f;
    float heading = 0.0f;
    // Degrees per second.
    std::int32_t rate = 25;
    engine::Vector3 muzzle_offset{};
};

// A vehicle or gun of the battle: a copy of its vehicle type with what combat changes on it (weapons on the
// mounts, their ammunition, the crew, the damage).
struct team_record {
    static constexpr int kNameBytes = 28;
    static constexpr int kSlotLists = 2;
    static constexpr int kMounts = 4;
    static constexpr int kPositions = kSlotLists * kMounts;
    static constexpr int kMountFrameValues = 12;
    static constexpr int kWheels = 30;
    static constexpr int kTurnedMounts = 8;
    // Mounts from this entry on sit on the turret.
    static constexpr int kFirstTurretMount = 4;
    static constexpr int kCrewFigures = 100;
    // Columns of the vehicle copy.
    static constexpr int kVehicleKindColumn = 24;
    static constexpr int kCrewCountColumn = 35;
    static constexpr int kMainSetColumn = 36;
    static constexpr std::array<int, kSlotLists> kMountWeaponColumn{40, 72};
    static constexpr std::array<int, kSlotLists> kMountStockColumn{52, 84};
    // Crew classes, taken from the type's vehicle kind: kinds 0-3 are the tanks and the guns on tank hulls, whose
    // crews fall one by one; kinds 4 and 5 the half-tracks, which lose their whole crew or none of it; from kind 6
    // on the towed guns and the trucks.
    static constexpr std::int32_t kTankCrewClass = 2;
    static constexpr std::int32_t kHalfTrackCrewClass = 1;
    static constexpr std::int32_t kGunOrTruckCrewClass = 3;

    team_record() { init_name(); }

    // The defaults of a fresh record: name "Unknown", its id -1, the damage bytes clear.
    void init_name();
    // Counters cleared, factor 0.2, the given table index, movement state 2.
    void reset(TeamRecordIndex slot);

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
    // The record's group has left the battle, or its vehicle is out of action.
    bool is_out_of_action() const;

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

    // Motion of the vehicle model: angles of frames in degrees, headings in radians.
    std::array<VehicleWheel, kWheels> wheels{};
    std::array<VehicleMount, kTurnedMounts> mounts{};
    engine::EngineFrame* turret_frame = nullptr;
    // Degrees, relative to the hull.
    float turret_angle = 0.0f;
    // Degrees turned in the last step, 0 when still.
    float last_turret_step = 0.0f;
    // 0 means none.
    float wanted_turret_heading = 0.0f;
    float last_hull_turn_step = 0.0f;
    float hull_width = 0.0f;
    // 3 slowest to 6 full speed.
    std::int32_t movement_mode = 6;
    float base_speed = 0.0f;
    float current_speed = 0.0f;
    // The vehicle's model number and the first of its type's numbers; a destroyed or immobilised vehicle shows a
    // model a fixed step past the first.
    std::int32_t model_base = 0;
    std::int32_t model_value = 0;
    // The crew figures drawn on the model; what they show is this machine's view only.
    std::array<engine::Atomic*, kCrewFigures> crew_figures{};
    std::int32_t crew_figure_count = 0;
    // What the model's frames name (see combat's VehicleFrames): the four mounts on the hull and on the turret as
    // the model gives them, before the mount table above takes them over.
    std::array<VehicleMount, kMounts> hull_mounts{};
    std::array<VehicleMount, kMounts> turret_mounts{};
    std::int32_t wheel_count = 0;
    engine::EngineFrame* sight_frame = nullptr;
    // From the sight to the main muzzle.
    float sight_distance = 0.0f;
    std::array<engine::Atomic*, 2> hidden_parts{};
    std::array<engine::EngineFrame*, 2> special_frames{};

    // The soldier manning each weapon position, mount + 4 x list.
    std::array<SoldierIndex, kPositions> crew_positions{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
};

} // namespace battle
