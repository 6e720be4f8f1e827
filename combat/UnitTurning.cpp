/*
 * Turns units towards a point, aims vehicle mounts and tests whether a straight line of cells can
 * be walked. turn_towards works out the shorter way round, then either places the unit at its new
 * heading at once or queues a turn and returns its time in milliseconds; 0 means that no turn was
 * queued. Vehicles that turn their hull go through turn_hull, which may pass the request to
 * turn_vehicle_towards for the turret instead. posture_line_clear is independent of the turning
 * and only reads the grid.
 */
#include "combat/UnitTurning.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "combat/BattleGrid.h"
#include "combat/CellWord.h"
#include "combat/GridRules.h"
#include "combat/SoldierPlacement.h"
#include "combat/UnitAnimation.h"
#include "combat/VehicleMotion.h"
#include "engine/core/math/Angles.h"
#include "util/CheckedTruncation.h"
#include "util/VectorAngles.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace combat {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTurn = 2.0f * kPi;
constexpr float kNoTurn = 0.01f;
constexpr float kMsPerSecond = 1000.0f;
// Infantry turns below a tenth of a half turn happen at once; each queued turn takes this much longer than its
// animation.
constexpr float kInfantryStepTurn = kPi / 10.0f;
constexpr float kInfantryTurnExtraMs = 300.0f;
constexpr float kGunStepTurn = kPi / 100.0f;
constexpr std::int32_t kHullTurner = 2;
constexpr std::int32_t kGunKind = 1;
constexpr std::int32_t kOutOfAction = 3;
constexpr std::int32_t kMortarSet = 9;
constexpr std::int32_t kMortarTurnMode = 21;
constexpr std::int32_t kTurretOnlyMode = 100;
constexpr std::int32_t kTurretMount = 4;
// The request entry that carries a turn's time.
constexpr std::int32_t kTurnTimeRequest = 208;

float heading_to(const battle::soldier& member, const engine::Vector3& point) {
    return QN_Util::VectorYaw({point.x - member.position.x, 0.0f, point.z - member.position.z});
}

bool disabled(const battle::team_record* record) {
    // A missing record counts as disabled, so callers may use the record freely once this returns
    // false.
    return record == nullptr || record->immobilized != 0 || record->destroyed != 0;
}

void queue_turn(battle::soldier& member, std::int32_t milliseconds) {
    member.queue_action(battle::unit_action::kTurning, battle::unit_action::kRequest, 0, 0);
    // The time travels in a second entry, queued right behind the turn it belongs to.
    member.queue_action(battle::unit_action::kRequest, kTurnTimeRequest, milliseconds, 0);
}

std::int32_t turn_hull(battle::soldier& member, const engine::Vector3& point, std::int32_t mode, float turn) {
    battle::team_record* record = battle::team_record_at(member.own_record);
    if (turn < engine::kRadiansPerDegree) {
        return 0;
    }
    // Tested before the disabled check, so an immobilized vehicle can still aim its turret.
    if (record != nullptr && record->turret_present != 0 && mode == kTurretOnlyMode) {
        turn_vehicle_towards(member, point, kTurretMount);
        return 0;
    }
    if (disabled(record)) {
        return 0;
    }
    float rate = record->hull_turn_rate;
    // While the vehicle drives a route, its turn rate is adjusted by the same function as its
    // speed.
    if (member.path != nullptr) {
        speed_factor(*record, rate);
    }
    // A hull that does not turn would take forever: it queues nothing.
    if (!(rate > 0.0f) || member.find_queued_action(battle::unit_action::kTurning) != battle::kNone) {
        return 0;
    }
    // The rate is in degrees per second: a quarter turn at 30 degrees per second takes 3000 ms.
    const std::int32_t milliseconds =
        QN_Util::SaturatedTruncation(turn / (rate * engine::kRadiansPerDegree) * kMsPerSecond);
    queue_turn(member, milliseconds);
    return milliseconds;
}

} // namespace

std::int32_t turn_towards(battle::soldier& member, const engine::Vector3& point, std::int32_t mode) {
    if (member.status >= kOutOfAction) {
        return 0;
    }
    // Stored before the early exits below, so the wanted heading is updated even when no turn
    // follows.
    member.target_heading = heading_to(member, point);
    if (battle::unit_action::IsHeavyWeaponSet(member.model_set) ||
        (member.model_set == kMortarSet && mode != kMortarTurnMode)) {
        place(member, member.position, member.target_heading);
        return 0;
    }
    float turn = std::fabs(member.heading - member.target_heading);
    if (turn < kNoTurn) {
        return 0;
    }
    member.turn_decreasing = member.heading > member.target_heading ? 1 : 0;
    // Past half a turn the other way round is shorter. From 0.2 to 6.1 the difference is 5.9, so
    // the direction flips to decreasing and the turn becomes about 0.38. This relies on the two
    // headings being less than a full turn apart.
    if (turn > kPi) {
        member.turn_decreasing ^= 1;
        turn = kTurn - turn;
    }
    if (member.kind == kHullTurner) {
        return turn_hull(member, point, mode, turn);
    }
    if (member.kind == kGunKind) {
        if (disabled(battle::team_record_at(member.own_record)) || turn < kGunStepTurn) {
            return 0;
        }
        // turn_time is the seconds for half a turn, so a quarter turn with a time of 4 takes 2000
        // ms.
        const std::int32_t milliseconds =
            QN_Util::SaturatedTruncation(turn * (1.0f / kPi) * member.animation.turn_time * kMsPerSecond);
        queue_turn(member, milliseconds);
        return milliseconds;
    }
    if (turn < kInfantryStepTurn) {
        place(member, member.position, member.target_heading);
        return 0;
    }
    const std::int32_t stance = member.animation.posture;
    const float animationSeconds =
        battle::posture::OnFoot(stance) ? posture_turn_times[static_cast<std::size_t>(stance)] : 0.0f;
    // A quarter turn in a posture whose half turn takes 1 second gives 500 + 300 = 800 ms. A
    // posture not on foot leaves just the extra 300.
    const std::int32_t milliseconds =
        QN_Util::SaturatedTruncation(turn * (1.0f / kPi) * animationSeconds * kMsPerSecond + kInfantryTurnExtraMs);
    // Unlike queue_turn, no entry with the time is queued here; the caller gets it only as the
    // return value.
    member.queue_action(battle::unit_action::kTurning, battle::unit_action::kRequest, 0, 0);
    return milliseconds;
}

void turn_vehicle_towards(battle::soldier& member, const engine::Vector3& point, std::int32_t mount) {
    battle::team_record* record = battle::team_record_at(member.own_record);
    if (member.kind == 0 || member.status >= kOutOfAction || member.riding != 0 || record == nullptr ||
        record->destroyed != 0) {
        return;
    }
    const float heading = heading_to(member, point);
    if (std::fabs(member.heading - heading) < engine::kRadiansPerDegree) {
        return;
    }
    if (mount == kTurretMount) {
        // Only the wanted aim is stored; the mount itself does not move here.
        record->turret_aim = heading;
        record->turret_aim_points = {point, point};
    } else if (mount >= 0 && mount < battle::team_record::kPositions) {
        record->mount_aim[static_cast<std::size_t>(mount)] = heading;
    }
}

bool posture_line_clear(const battle::soldier& member, const battle_grid& grid, std::int32_t row1, std::int32_t col1,
                        std::int32_t row2, std::int32_t col2) {
    // Mounted men walk the line as if prone.
    const std::int32_t stance =
        battle::posture::OnFoot(member.animation.posture) ? member.animation.posture : battle::posture::kProne;
    // These are the values that step_distance scales infantry pace by; here 0 means the cell
    // cannot be passed.
    const std::int32_t slot = element_slot::kFootPass + stance;
    const std::int32_t dx = std::abs(row2 - row1);
    const std::int32_t dz = std::abs(col2 - col1);
    const std::int32_t stepX = row1 < row2 ? 1 : -1;
    const std::int32_t stepZ = col1 < col2 ? 1 : -1;
    std::int32_t error = dx - dz;
    std::int32_t x = row1;
    std::int32_t z = col1;
    while (true) {
        // Both end cells are tested as well, and leaving the grid counts as blocked. The inside
        // test has to come first, as it guards the read.
        if (!grid.inside(x, z) || grid.element_value(cell_word::Element(grid.word(grid.index_of(x, z))), slot) == 0) {
            return false;
        }
        if (x == row2 && z == col2) {
            return true;
        }
        // Both tests use the error from before either step, so one pass can move diagonally,
        // without testing the two cells beside the corner. From (0,0) to (2,1) the walk visits
        // (0,0), (1,0) and (2,1).
        const std::int32_t twice = 2 * error;
        if (twice > -dz) {
            error -= dz;
            x += stepX;
        }
        if (twice < dx) {
            error += dx;
            z += stepZ;
        }
    }
}

} // namespace combat
