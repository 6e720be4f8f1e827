/*
 * Places a team's members around its destination, or sends them marching there, and answers two
 * questions about its surroundings: where the enemy lies and which free comrade is nearest. Both
 * the lay-out and the march read destination, so it must be set before either is called. They
 * share one table of offsets, which the lay-out walks in list order and the march in shuffled
 * order. The march first refills ordered_members, which decides who sets off first.
 */
#include "battle/records/BattleNeighbours.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "combat/SoldierMoves.h"
#include "combat/SoldierSight.h"
#include "util/ShuffledIndices.h"
#include "util/VectorAngles.h"

#include <array>
#include <cmath>

namespace battle {
namespace {

struct Offset {
    float x;
    float z;
};

// Where the members of a team stand around its point; a march looks its offsets up in 30 entries, the last 20 of
// which add nothing.
constexpr int kOffsets = 10;
constexpr std::array<Offset, kOffsets> kFormation{{
    {0.0f, 0.0f},
    {1.5f, 1.5f},
    {-1.5f, -1.5f},
    {-1.5f, 1.5f},
    {1.5f, -1.5f},
    {0.0f, 2.0f},
    {0.0f, -2.0f},
    {-2.0f, 0.0f},
    {2.0f, 0.0f},
    {1.0f, 3.0f},
}};

// Role classes: A {0, 9}, B {8}, C {1, 2, 3}, D {4, 5, 6, 7, 10, 11}; a code outside 0-11 has none.
enum class RoleClass { A, B, C, D, None };

RoleClass role_class(std::int32_t code) {
    switch (code) {
        case 0:
        case 9:
            return RoleClass::A;
        case 8:
            return RoleClass::B;
        case 1:
        case 2:
        case 3:
            return RoleClass::C;
        case 4:
        case 5:
        case 6:
        case 7:
        case 10:
        case 11:
            return RoleClass::D;
        default:
            return RoleClass::None;
    }
}

constexpr std::array<RoleClass, 4> kDeployOrder{RoleClass::A, RoleClass::B, RoleClass::C, RoleClass::D};
constexpr std::array<RoleClass, 4> kAssaultOrder{RoleClass::C, RoleClass::B, RoleClass::D, RoleClass::A};

// An offset outside 0 to 9 gives the point itself. Offset 5 turns x 10, z 20 into x 10, z 22; the
// height is kept.
engine::Vector3 offset_point(const engine::Vector3& point, std::int32_t offset) {
    if (offset < 0 || offset >= kOffsets) {
        return point;
    }
    const Offset& by = kFormation[static_cast<std::size_t>(offset)];
    return {point.x + by.x, point.y, point.z + by.z};
}

constexpr std::int32_t kMovingTask = TeamTask::kMoving;
constexpr std::int32_t kFirstStepDelay = 501;
constexpr std::int32_t kStepDelay = 1500;
constexpr float kSearchLimit = 2000.0f;
constexpr float kComradeReach = 300.0f;

} // namespace

// Refills ordered_members from the front, with one pass over the team's list for each role class,
// so members of one class keep their list order. Role codes 1, 9, 8, 4 come out as 9, 8, 1, 4 in
// mode 0 and as 1, 8, 4, 9 in mode 1. These two modes leave out a member whose code has no class;
// any other mode takes everyone in list order, up to the array's size.
void team::order_members(std::int32_t mode) {
    ordered_members.fill(nullptr);
    std::size_t filled = 0;
    const auto take = [&](auto wanted) {
        for (soldier* member = first_soldier; member != nullptr && filled < ordered_members.size();
             member = member->next_in_team) {
            if (wanted(member)) {
                ordered_members[filled++] = member;
            }
        }
    };
    if (mode != 0 && mode != 1) {
        take([](const soldier*) { return true; });
        return;
    }
    for (const RoleClass wanted : mode == 0 ? kDeployOrder : kAssaultOrder) {
        take([wanted](const soldier* member) { return role_class(member->facts.role_code) == wanted; });
    }
}

// Gives the yaw from the point to the mean position of the teams on the other side, heights
// ignored: enemy teams at x 100 and x 300 count as one at x 200. Each such team weighs the same,
// whatever its size.
float team::enemy_heading(const engine::Vector3& point) const {
    if (scenario_instance != nullptr && scenario_instance->running != 0) {
        float x = 0.0f;
        float z = 0.0f;
        int counted = 0;
        for (const team* other = scenario_instance->team_list; other != nullptr; other = other->next_in_battle) {
            if (other->side != side) {
                x += other->position.x;
                z += other->position.z;
                ++counted;
            }
        }
        // Both sides always have teams while the battle runs; without enemies the side's own bearing stands.
        if (counted > 0) {
            const float n = static_cast<float>(counted);
            return QN_Util::VectorYaw({x / n - point.x, 0.0f, z / n - point.z});
        }
    }
    const engine::Vector3 reference = neighbours().side_reference_vector(side);
    return QN_Util::VectorYaw({reference.x, 0.0f, reference.z});
}

void team::lay_out_at_destination() {
    position = destination;
    facing = enemy_heading(destination);
    if (full_group* owner = group(); owner != nullptr) {
        owner->threat_heading = facing;
    }
    std::int32_t offset = 0;
    for (soldier* member = first_soldier; member != nullptr; member = member->next_in_team) {
        member->deploy_at(offset_point(destination, offset), true);
        // A vehicle and its crew all stand on the point itself.
        if (!is_vehicle_team()) {
            // After ten members the offsets start again, so an eleventh shares the first one's
            // place.
            offset = (offset + 1) % kOffsets;
        }
    }
}

// Members set off one by one, 501, 2001, 3501 ms and so on after startDelayMs. Those who ride or
// are not active stop firing and are passed over, using up neither an offset nor a step of the
// delay. A vehicle team or a lone man goes to the destination itself.
void team::move_to_destination(std::int32_t mode, std::int32_t startDelayMs) {
    order_members(0);
    const std::int32_t* shuffled = QN_Util::MakeShuffledIndices(member_count);
    const bool spreads = vehicle_kind == 0 && member_count >= 2;
    std::int32_t offset = 0;
    std::int32_t stagger = kFirstStepDelay;
    for (soldier* member : ordered_members) {
        if (member == nullptr) {
            // order_members packs the array from the front, so the first null ends it.
            break;
        }
        if (member->riding != 0 || !IsActive(member->life_state)) {
            member->firing = 0;
            continue;
        }
        const engine::Vector3 target = spreads ? offset_point(destination, shuffled[offset]) : destination;
        combat::start_move(*member, target, mode, 0, startDelayMs + stagger);
        member->next_waypoint = 1;
        stagger += kStepDelay;
        if (vehicle_kind == 0) {
            offset = (offset + 1) % kOffsets;
        }
    }
    current_task.kind = kMovingTask;
}

// Keeps the closest member that passes all the tests; of two at the same distance the earlier in
// the list wins. The search takes in distances below 2000, but the answer is null unless the
// closest is within 300. Sight is tested last, and only when mustSee asks for it.
soldier* team::nearest_visible_member(const soldier& other, bool mustSee) const {
    soldier* nearest = nullptr;
    float best = kSearchLimit;
    for (soldier* member = first_soldier; member != nullptr; member = member->next_in_team) {
        // A comrade, free of enemies, whom he can see when that is asked.
        if (member == &other || !IsPresent(member->life_state) || member->engaged_by >= 1 ||
            member->tracked_enemy >= 0 || (mustSee && !combat::can_see_soldier(other, *member))) {
            continue;
        }
        const float dx = member->position.x - other.position.x;
        const float dy = member->position.y - other.position.y;
        const float dz = member->position.z - other.position.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (distance < best) {
            best = distance;
            nearest = member;
        }
    }
    return best <= kComradeReach ? nearest : nullptr;
}

} // namespace battle
