/*
 * Puts a soldier on the field at a given point with a clean slate: occupancy, route and queued
 * actions go first, then a cover search settles the final spot. That spot becomes his destination
 * and move target, and a man who is not riding is also placed there.
 */
#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/UnitActions.h"
#include "combat/CoverSearch.h"
#include "combat/SoldierMoves.h"
#include "combat/SoldierPaths.h"
#include "combat/SoldierPlacement.h"

namespace battle {
namespace {

constexpr std::int32_t kCrouched = 1;
constexpr std::int32_t kUpright = 2;
constexpr std::int32_t kPlainFootprint = 0;
// A refused cover search moves the point this far towards the middle of the field and tries again.
constexpr int kMostShifts = 20;
constexpr float kShiftStep = 2.5f;
constexpr float kMiddleX = 180.0f;
constexpr float kMiddleZ = 240.0f;
constexpr float kDeployNudge = 0.15f;

std::int32_t cover_posture_index(std::int32_t posture) {
    return posture == kCrouched || posture == kUpright ? posture : 0;
}

// Always moves by a full step, so a value near the middle can overshoot: 190 becomes 187.5, but
// 180 becomes 182.5.
float towards(float value, float middle) {
    return value > middle ? value - kShiftStep : value + kShiftStep;
}

} // namespace

void soldier::deploy_at(const engine::Vector3& point, bool faceTeam) {
    combat::leave_occupancy(*this);
    combat::clear_path(*this);
    next_waypoint = 0;
    waypoint_count = 0;
    clear_actions();
    sequence_requests.fill(SequenceRequest());
    queue_action(unit_action::kIdle, kNone, 0, 0);

    engine::Vector3 spot = point;
    combat::ground_height_at(*this, spot);
    const team* own = team_at(identity.team_index);
    cover_heading = faceTeam && own != nullptr ? own->facing : 0.0f;

    const std::int32_t postureIndex = cover_posture_index(animation.posture);
    for (int shifts = 0; combat::choose_cover_position(*this, spot, cover_search_size, cover_heading, postureIndex,
                                                       kPlainFootprint) < 0;) {
        spot.x = towards(spot.x, kMiddleX);
        spot.z = towards(spot.z, kMiddleZ);
        // After 20 refusals, up to 50 along each axis, he takes the last shifted point without a
        // chosen cell.
        if (++shifts == kMostShifts) {
            break;
        }
    }

    spot.z += kDeployNudge;
    // The nudge changed z, so the height is read again.
    combat::ground_height_at(*this, spot);
    destination = spot;
    move_target = spot;
    combat::mark_move_target(*this);
    if (riding == 0) {
        combat::place(*this, spot, cover_heading);
    }
    // Taken from his position, not from the spot: a riding man was not placed and keeps where he
    // already was.
    deploy_position = position;
}

} // namespace battle
