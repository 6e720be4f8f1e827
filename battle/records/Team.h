#pragma once

#include "battle/records/AIGroupOrderList.h"
#include "battle/records/BattleLimits.h"
#include "battle/records/Waypoint.h"
#include "engine/core/math/Vector.h"

#include <array>
#include <cstdint>
#include <string>

namespace QN_Util {
class StateHasher;
}

namespace battle {

class full_group;
class soldier;
struct team_record;

// What a team is doing.
struct TeamTask {
    static constexpr std::int32_t kMoving = 13;
    static constexpr std::int32_t kEngaging = 14;

    std::int32_t kind = 0;
    engine::Vector3 point{};
    // -1 each when the target is a point.
    TeamIndex team = kNone;
    Side side = kNone;
    std::array<std::int32_t, 2> values{0, kNone};
};

// The middle level of a group: a handful of soldiers, or one vehicle or gun with its crew.
class team {
public:
    static constexpr int kMaxMembers = 30;
    static constexpr int kNameBytes = 28;
    static constexpr std::int32_t kReleased = 2;
    static constexpr std::int32_t kOutOfAction = 5;

    team() = default;
    team(const team&) = delete;
    team& operator=(const team&) = delete;

    void init(TeamIndex index);

    // Links him into the team with its identity, as he is; false when there is no such soldier or the team is full.
    bool add_soldier(SoldierIndex index);
    void remove_soldier(soldier& member);
    void renumber_members();
    void update_position();
    void think();
    void reset_throw_budget();
    void use_throw_budget();
    void take_waypoints();

    bool add_point_order(bool chain, std::int32_t kind, std::int32_t issueTurn, const engine::Vector3& displacement);
    bool add_fire_at_point_order(bool chain, std::int32_t kind, std::int32_t issueTurn, const engine::Vector3& point);
    bool add_fire_at_group_order(bool chain, std::int32_t kind, std::int32_t issueTurn, GroupIndex target);
    bool add_around_target_order(bool chain, std::int32_t kind, std::int32_t issueTurn, std::int32_t facing,
                                 std::int32_t radius, std::int32_t arc);

    // Every member still present takes a hit that incapacitates him (combat defines it).
    void put_out_of_action();
    // False when no team record was free.
    bool setup_vehicle_record(std::int32_t vehicleUnitClass);
    void assign_crew();
    void check_armament();
    // The first-slot row of the first member able to serve it whose weapon is a support weapon; -1 for none.
    std::int32_t support_weapon_row() const;
    bool has_support_weapon(std::int32_t& range, std::int32_t& value) const;
    std::int32_t best_weapon(std::int32_t& range, std::int32_t& value) const;
    bool What_info(std::int32_t kind) const;

    // Formation: the ordered-members table (mode 0 and 1 order by role class, any other mode keeps chain order),
    // the lay-out of the members around `destination`, the heading a team at a point faces, the staggered march
    // to `destination` (one shuffle drawn) and the nearest free comrade within 300 units.
    void order_members(std::int32_t mode);
    void lay_out_at_destination();
    float enemy_heading(const engine::Vector3& point) const;
    void move_to_destination(std::int32_t mode, std::int32_t startDelayMs);
    soldier* nearest_visible_member(const soldier& other, bool mustSee) const;

    bool is_vehicle_team() const { return vehicle_kind >= 1 && vehicle_kind <= 3; }
    full_group* group() const;
    std::string name_text() const;

    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::int32_t in_use = 1;
    // Identity: three values, then what every joining soldier copies, from `team_index` on.
    std::array<std::int32_t, 3> identity_lead{kNone, kNone, kNone};
    TeamIndex team_index = kNone;
    GroupIndex group_index = kNone;
    std::int32_t group_value = kNone;
    // The vehicle's team record, -1 for infantry.
    TeamRecordIndex vehicle_record = kNone;
    std::int32_t unit_type_id = kNone;
    Side side = kNone;
    std::int32_t player_slot = kNone;
    std::array<std::int32_t, 3> type_values{kNone, kNone, kNone};

    // 0 infantry, else the vehicle kind 1-3 of its vehicle member.
    std::int32_t vehicle_kind = 0;
    Waypoints waypoints{};
    std::int32_t waypoint_count = 0;
    team* next_in_battle = nullptr;
    team* next_in_group = nullptr;
    soldier* first_soldier = nullptr;
    std::int32_t type_code = kNone;
    std::int32_t group_class = kNone;
    std::uint8_t armed = 0;
    engine::Vector3 position{};
    engine::Vector3 destination{};
    // 1 when `position` came from active members.
    std::uint8_t has_active = 1;
    engine::Vector3 start_point{-1.0f, 0.0f, 0.0f};
    // Radians, toward the enemy.
    float facing = 0.0f;
    std::array<SoldierIndex, kMaxMembers> members{};
    std::int32_t member_count = 0;
    // Rebuilt by `order_members` before each march.
    std::array<soldier*, kMaxMembers> ordered_members{};
    team_record* vehicle_team_record = nullptr;
    std::array<char, kNameBytes> name{};
    std::int32_t team_state = 0;
    TeamTask current_task{};
    // Members that may still use thrown weapons before the next think.
    std::int32_t throw_budget = 0;
    AIGroupOrderList orders{};
};

// The supply level (per mille) a vehicle record of the side gets for the side's supply status.
std::int32_t vehicle_supply_level(Side side, std::int32_t supplyStatus);

// The last line What_info wrote.
const std::string& team_info_text();

} // namespace battle
