/*
 * Works out a group's centre and its fighting strength from its teams, soldiers and vehicle.
 * init_strength fixes the starting strength and the type's points once, and update_strength
 * measures the present state against these two, so it gives sensible figures only after
 * init_strength has run. update_strength walks the soldier chain once, turns the sums into means
 * and points, and then sets what the group can still do.
 */
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "gamedata/TypeTables.h"
#include "world/terrain/TerrainHeight.h"

#include <algorithm>

namespace battle {
namespace {

constexpr std::int32_t kUprightPosture = 2;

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

// Averages the positions of the active teams and writes nothing to the group, so callers can ask
// without moving the stored centre.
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
    // With no active team the average is taken over the whole group; x and z are still 0 here, as
    // nothing was added.
    if (counted == 0) {
        for (const team* member = first_team; member != nullptr; member = member->next_in_group) {
            x += member->position.x;
            z += member->position.z;
            ++counted;
        }
    }
    // A group without teams keeps its last centre, which also avoids a division by zero.
    if (counted == 0) {
        return centre;
    }
    engine::Vector3 mean{x / static_cast<float>(counted), 0.0f, z / static_cast<float>(counted)};
    // The height is read from the terrain at the averaged spot, since a mean of the teams' heights
    // could lie above or below the ground there.
    mean.y = TerrainHeight(mean.x, mean.z);
    return mean;
}

void full_group::compute_centre() {
    centre = centre_now(&centre_from_active);
}

void full_group::init_strength() {
    // The vehicle stands in the soldier chain as a member of its own, so it is taken off to leave
    // the men.
    initial_strength = soldier_count - (is_vehicle_group() ? 1 : 0);
    strength_spare = 0;
    const RV_GameSystem::GroupRecord* type = group_type(type_index);
    base_strength_points = type != nullptr ? (*type)[group_type_slot::kStrengthPoints] : 0;
    // Comes last because it reads initial_strength and base_strength_points, both set above.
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
        // The vehicle is no man: the continue keeps it out of the morale sum and both head counts.
        if (member->is_vehicle()) {
            mean_cost_a = member->cell_costs[0];
            mean_cost_b = member->cell_costs[1];
            max_posture = kUprightPosture;
            continue;
        }
        // Added before the state checks, so a man out of action still brings in his value; the sum
        // is divided by the initial strength further down.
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
        // Each man lost costs one point: 100 base points with 7 of 10 men fit give 97, or 970
        // permille. With an immobilized vehicle and 4 of 5 men fit it is 50 + 4 - 5 = 49, or 490
        // permille.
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
    // A vehicle group without a record can't fire or lay smoke, yet further down it still counts
    // as able to move.
    can_fire =
        record != nullptr && (vehicle_has(*record, 0, kAmmunitionKinds) || vehicle_has(*record, 1, kAmmunitionKinds))
            ? 1
            : 0;
    can_fire_smoke =
        record != nullptr && (vehicle_has(*record, 0, kSmokeKind) || vehicle_has(*record, 1, kSmokeKind)) ? 1 : 0;
    can_move = record == nullptr || record->immobilized == 0 ? 1 : 0;
}

} // namespace battle
