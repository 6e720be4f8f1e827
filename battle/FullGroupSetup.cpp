/*
 * Builds a group from its database record and answers two questions about where it stands.
 * setup_from_type reads the member codes twice, first to find which team numbers occur and then to
 * fill those teams with soldiers, adding the vehicle to the first team made. A full table makes
 * the result false but leaves in place what was already built. The other two methods find a point
 * part of the way toward another group and test whether a team can reach a point with its weapons.
 */
#include "battle/SoldierPreparation.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "combat/GridPoints.h"
#include "combat/TeamEngagement.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "util/DebugLog.h"
#include "world/terrain/TerrainHeight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace battle {
namespace {

namespace group_slot = RV_GameSystem::group_slot;

constexpr int kNameChars = 25;
constexpr int kTeamNumbers = 9;
// A member code is the team number times 100000 plus the soldier's id: 300125 is soldier 125 of
// team 3.
constexpr std::int32_t kMemberCodeModulus = 100000;
constexpr std::int32_t kNoVehicle = 0;
constexpr float kClosestPoint = 10.0f;
constexpr float kFullStep = 100.0f;
constexpr float kShortStepShare = 0.667f;

// The type values: the record's last two values, its sub-class (the nationality its soldiers' names and voices
// follow) and its role, and the one stored after the record, which is the next record's first; the last record of
// the table has none after it.
std::array<std::int32_t, 3> type_values_of(std::int32_t index) {
    // The record is used unchecked, so the caller must already know that the index is in the
    // table; setup_from_type tests it first.
    const RV_GameSystem::GroupRecord& type = *group_type(index);
    const RV_GameSystem::GroupRecord* next = group_type(index + 1);
    return {type[group_slot::kSubClass], type[group_slot::kRole], next != nullptr ? (*next)[0] : kNone};
}

} // namespace

bool full_group::setup_from_type(GroupTypeId typeId, const full_group* source) {
    // Soldiers of a source group serve as templates only when it is of the same type; otherwise
    // the members are set up without one.
    const soldier* nextTemplate = source != nullptr && source->type_id == typeId ? source->first_soldier : nullptr;
    // Cleared before anything can fail, so the crew test further down cannot match a vehicle from
    // an earlier set-up.
    vehicle = nullptr;
    type_index = RV_GameSystem::FindGroupIndex(typeId);
    const RV_GameSystem::GroupRecord* type = group_type(type_index);
    if (type == nullptr) {
        QN_Util::DebugLog("A group's type is not in the group database.");
        return false;
    }
    type_id = typeId;
    type_name.fill('\0');
    const std::string name = type->GetText(0, kNameChars);
    // At most one character less than the array is copied, so the zeros filled in above still end
    // the name.
    std::copy_n(name.begin(), std::min(name.size(), type_name.size() - 1), type_name.begin());
    type_values = type_values_of(type_index);

    std::array<bool, kTeamNumbers> inUse{};
    for (int k = 0; k < group_slot::kMemberCount; ++k) {
        const std::int32_t code = (*type)[static_cast<std::size_t>(group_slot::kFirstMemberCode + k)];
        const std::int32_t number = code / kMemberCodeModulus;
        // The sign test matters because division rounds toward zero: -1 / 100000 is 0, and a
        // negative code would otherwise count as a member of team 0. Codes from 900000 up are
        // beyond the last team number and are ignored.
        if (code >= 0 && number < kTeamNumbers) {
            inUse[static_cast<std::size_t>(number)] = true;
        }
    }

    bool complete = true;
    bool firstTeam = true;
    for (std::int32_t number = 0; number < kTeamNumbers; ++number) {
        if (!inUse[static_cast<std::size_t>(number)]) {
            continue;
        }
        const TeamIndex teamIndex = object_maker().new_team();
        team* member = team_at(teamIndex);
        if (member == nullptr) {
            QN_Util::DebugLog("No team slot was free for a group: the battle's table is full.");
            complete = false;
            // Later teams are not attempted, but the strength is still worked out for those
            // already made.
            break;
        }
        add_team(teamIndex);
        const std::int32_t vehicleId = (*type)[group_slot::kVehicleIdAsRead];
        // The vehicle goes to the team with the lowest number in use, which need not be 0. If its
        // record cannot be set up, the team still gets its men.
        if (firstTeam && vehicleId != kNoVehicle && member->setup_vehicle_record(vehicleId)) {
            const SoldierIndex carrier = object_maker().new_soldier(vehicleId, true);
            soldier* vehicleSoldier = soldier_at(carrier);
            if (vehicleSoldier != nullptr) {
                // The vehicle has a soldier entry of its own. It shares the team's vehicle record,
                // and the two are linked before the entry joins the team.
                vehicleSoldier->own_record = member->vehicle_record;
                member->vehicle_team_record->vehicle_object = vehicleSoldier;
                member->vehicle_team_record->vehicle_object_index = carrier;
                add_new_soldier(*member, carrier, nullptr);
            } else {
                complete = false;
            }
        } else if (firstTeam && vehicleId != kNoVehicle) {
            complete = false;
        }
        firstTeam = false;
        for (int k = 0; k < group_slot::kMemberCount; ++k) {
            const std::int32_t code = (*type)[static_cast<std::size_t>(group_slot::kFirstMemberCode + k)];
            if (code < 0 || code / kMemberCodeModulus != number) {
                continue;
            }
            const SoldierIndex index = object_maker().new_soldier(code % kMemberCodeModulus, false);
            if (soldier_at(index) == nullptr) {
                QN_Util::DebugLog("No soldier slot was free for a group: the battle's table is full.");
                complete = false;
                continue;
            }
            add_new_soldier(*member, index, nextTemplate);
            // Moves on only after a soldier was added, so a failed slot uses up no template. Once
            // the source's list ends, the remaining soldiers get none.
            if (nextTemplate != nullptr) {
                nextTemplate = nextTemplate->next_in_group;
            }
        }
        if (vehicle != nullptr && member->vehicle_team_record == vehicle) {
            // Has to wait until the team's men have been added, since the crew is assigned from
            // this team.
            member->assign_crew();
        }
        member->check_armament();
    }
    init_strength();
    return complete;
}

bool full_group::point_toward_group(GroupIndex other, engine::Vector3& point) const {
    const full_group* target = group_at(other);
    if (target == nullptr || target->group_state != kInAction) {
        return false;
    }
    const float dx = target->centre.x - centre.x;
    const float dz = target->centre.z - centre.z;
    const float d = std::max(std::fabs(dx), std::fabs(std::trunc(dz)));
    // Leaves the caller's point unchanged. It also keeps the division below away from a zero
    // length, as the straight distance is at least d.
    if (d < kClosestPoint) {
        return false;
    }
    // With offsets of 30 and 40, d is 40 and the step 0.667 * 40 = 26.68; along a length of 50
    // that moves x by about 16.0 and z by about 21.3. From 100 up the step stays at 100.
    const float step = d >= kFullStep ? kFullStep : kShortStepShare * d;
    const float length = std::sqrt(dx * dx + dz * dz);
    engine::Vector3 toward{centre.x + dx / length * step, centre.y, centre.z + dz / length * step};
    toward = combat::clamp_to_grid(toward);
    // Taken after the clamp, so the height belongs to the position really returned.
    toward.y = TerrainHeight(toward.x, toward.z);
    point = toward;
    return true;
}

// The first team in range ends the search, so the shortfall is meaningful only on false. Teams
// short by 300 and 120 give 120; a group without teams gives 10000.
bool full_group::in_weapon_range(const engine::Vector3& point, std::int32_t& shortfall) const {
    constexpr std::int32_t kNoShortfall = 10000;
    shortfall = kNoShortfall;
    for (const team* member = first_team; member != nullptr; member = member->next_in_group) {
        std::int32_t teamShortfall = kNoShortfall;
        if (combat::in_weapon_range(*member, point, teamShortfall)) {
            return true;
        }
        shortfall = std::min(shortfall, teamShortfall);
    }
    return false;
}

} // namespace battle
