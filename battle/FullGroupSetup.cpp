#include "battle/BattleTables.h"
#include "battle/CombatLink.h"
#include "battle/FullGroup.h"
#include "battle/GroupTypes.h"
#include "battle/Soldier.h"
#include "battle/Team.h"
#include "battle/TeamRecord.h"
#include "battle/WeaponInstance.h"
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
constexpr std::int32_t kMemberCodeModulus = 100000;
constexpr std::int32_t kNoVehicle = 0;
constexpr std::int32_t kUprightPosture = 2;
constexpr float kClosestPoint = 10.0f;
constexpr float kFullStep = 100.0f;
constexpr float kShortStepShare = 0.667f;

// The type values: the record's last two values and the one stored after the record, which is the next
// record's first; the last record of the table has none after it.
std::array<std::int32_t, 3> type_values_of(std::int32_t index) {
    const RV_GameSystem::GroupRecord& type = *group_type(index);
    const RV_GameSystem::GroupRecord* next = group_type(index + 1);
    const std::size_t end = RV_GameSystem::GroupRecord::kSlotCount;
    return {type[end - 2], type[end - 1], next != nullptr ? (*next)[0] : kNone};
}

// A counted weapon of the vehicle that is supplied for the kind; 4 means any kind.
bool vehicle_has(const team_record& record, int list, int kind) {
    for (int mount = 0; mount < team_record::kMounts; ++mount) {
        if (kind == kAmmunitionKinds) {
            for (int k = 0; k < kAmmunitionKinds; ++k) {
                if (record.slot_counts_kind(list, mount, k)) {
                    return true;
                }
            }
        } else if (record.slot_counts_kind(list, mount, kind)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool full_group::setup_from_type(GroupTypeId typeId, const full_group* source) {
    const soldier* nextTemplate = source != nullptr && source->type_id == typeId ? source->first_soldier : nullptr;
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
    std::copy_n(name.begin(), std::min(name.size(), type_name.size() - 1), type_name.begin());
    type_values = type_values_of(type_index);

    std::array<bool, kTeamNumbers> inUse{};
    for (int k = 0; k < group_slot::kMemberCount; ++k) {
        const std::int32_t code = (*type)[static_cast<std::size_t>(group_slot::kFirstMemberCode + k)];
        const std::int32_t number = code / kMemberCodeModulus;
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
            break;
        }
        add_team(teamIndex);
        const std::int32_t vehicleId = (*type)[group_slot::kVehicleIdAsRead];
        if (firstTeam && vehicleId != kNoVehicle && member->setup_vehicle_record(vehicleId)) {
            const SoldierIndex carrier = object_maker().new_soldier(vehicleId, true);
            soldier* vehicleSoldier = soldier_at(carrier);
            if (vehicleSoldier != nullptr) {
                vehicleSoldier->own_record = member->vehicle_record;
                member->vehicle_team_record->vehicle_object = vehicleSoldier;
                member->vehicle_team_record->vehicle_object_index = carrier;
                member->add_soldier(carrier, true, nullptr);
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
            member->add_soldier(index, true, nextTemplate);
            if (nextTemplate != nullptr) {
                nextTemplate = nextTemplate->next_in_group;
            }
        }
        if (vehicle != nullptr && member->vehicle_team_record == vehicle) {
            member->assign_crew();
        }
        member->check_armament();
    }
    init_strength();
    return complete;
}

engine::Vector3 full_group::centre_now(std::uint8_t* from_active) const {
    float x = 0.0f;
    float z = 0.0f;
    int counted = 0;
    for (const team* member = first_team; member != nullptr; member = member->next_in_group) {
        if (member->has_active != 0) {
            x += member->position.x;
            z += member->position.z;
            ++counted;
        }
    }
    if (from_active != nullptr) {
        *from_active = counted > 0 ? 1 : 0;
    }
    if (counted == 0) {
        for (const team* member = first_team; member != nullptr; member = member->next_in_group) {
            x += member->position.x;
            z += member->position.z;
            ++counted;
        }
    }
    if (counted == 0) {
        return centre;
    }
    engine::Vector3 mean{x / static_cast<float>(counted), 0.0f, z / static_cast<float>(counted)};
    mean.y = TerrainHeight(mean.x, mean.z);
    return mean;
}

void full_group::compute_centre() {
    centre = centre_now(&centre_from_active);
}

void full_group::init_strength() {
    initial_strength = soldier_count - (is_vehicle_group() ? 1 : 0);
    strength_spare = 0;
    const RV_GameSystem::GroupRecord* type = group_type(type_index);
    base_strength_points = type != nullptr ? (*type)[group_type_slot::kStrengthPoints] : 0;
    update_strength();
}

void full_group::update_strength() {
    const bool vehicleGroup = is_vehicle_group();
    fit_count = 0;
    present_count = 0;
    mean_cost_a = 0;
    mean_cost_b = 0;
    mean_morale_value = 0;
    max_posture = 0;
    bool smoke = false;
    for (const soldier* member = first_soldier; member != nullptr; member = member->next_in_group) {
        if (member->is_vehicle()) {
            mean_cost_a = member->cell_costs[0];
            mean_cost_b = member->cell_costs[1];
            max_posture = kUprightPosture;
            continue;
        }
        mean_morale_value += member->morale_strength;
        if (IsPresent(member->life_state)) {
            ++present_count;
        }
        if (!IsActive(member->life_state)) {
            continue;
        }
        ++fit_count;
        smoke = smoke || member->has_smoke_ammunition();
        if (member->riding == 0) {
            mean_cost_a += member->cell_costs[0];
            mean_cost_b += member->cell_costs[1];
            max_posture = std::max(max_posture, member->animation.posture);
        }
    }
    if (!vehicleGroup && fit_count > 0) {
        mean_cost_a /= fit_count;
        mean_cost_b /= fit_count;
    }
    if (initial_strength > 0) {
        mean_morale_value /= initial_strength;
    }

    std::int32_t points = base_strength_points;
    if (vehicleGroup && vehicle != nullptr) {
        if (vehicle->out_of_the_fight()) {
            points = 0;
        } else if (vehicle->immobilized != 0) {
            points /= 2;
        }
    }
    if (fit_count > 0) {
        points = std::max(0, points + fit_count - initial_strength);
    } else {
        points = 0;
        group_state = kDestroyed;
    }
    if (group_state == kOutOfBattle) {
        points = 0;
    }
    strength_points = points;
    // A type worth no points has no share of them left either.
    strength_permille = base_strength_points > 0 ? points * 1000 / base_strength_points : 0;

    if (!vehicleGroup) {
        can_fire = 1;
        can_move = 1;
        can_fire_smoke = smoke ? 1 : 0;
        return;
    }
    const team_record* record = vehicle;
    can_fire =
        record != nullptr && (vehicle_has(*record, 0, kAmmunitionKinds) || vehicle_has(*record, 1, kAmmunitionKinds))
            ? 1
            : 0;
    can_fire_smoke =
        record != nullptr && (vehicle_has(*record, 0, kSmokeKind) || vehicle_has(*record, 1, kSmokeKind)) ? 1 : 0;
    can_move = record == nullptr || record->immobilized == 0 ? 1 : 0;
}

bool full_group::point_toward_group(GroupIndex other, engine::Vector3& point) const {
    const full_group* target = group_at(other);
    if (target == nullptr || target->group_state != kInAction) {
        return false;
    }
    const float dx = target->centre.x - centre.x;
    const float dz = target->centre.z - centre.z;
    const float d = std::max(std::fabs(dx), std::fabs(std::trunc(dz)));
    if (d < kClosestPoint) {
        return false;
    }
    const float step = d >= kFullStep ? kFullStep : kShortStepShare * d;
    const float length = std::sqrt(dx * dx + dz * dz);
    engine::Vector3 toward{centre.x + dx / length * step, centre.y, centre.z + dz / length * step};
    toward = combat().clamp_to_grid(toward);
    toward.y = TerrainHeight(toward.x, toward.z);
    point = toward;
    return true;
}

bool full_group::in_weapon_range(const engine::Vector3& point, std::int32_t& shortfall) const {
    constexpr std::int32_t kNoShortfall = 10000;
    shortfall = kNoShortfall;
    for (const team* member = first_team; member != nullptr; member = member->next_in_group) {
        std::int32_t teamShortfall = kNoShortfall;
        if (member->in_weapon_range(point, teamShortfall)) {
            return true;
        }
        shortfall = std::min(shortfall, teamShortfall);
    }
    return false;
}

} // namespace battle
