/*
 * Supplies the default way a soldier is placed, turned, stopped and released from his route and
 * his tracked enemy. Callers reach it through conduct(), which answers an installed replacement if
 * there is one. The methods call one another as virtuals, so replacing placing, queueing or route
 * clearing also changes turning and stopping. Position, heading and octant are written together in
 * one place and have to stay in step.
 */
#include "battle/records/SoldierConduct.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "engine/world/toolkits/Spline.h"

#include <cmath>
#include <numbers>

namespace battle {
namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
constexpr std::int32_t kIdleAction = 1;

float fold_heading(float heading) {
    // fmod keeps the sign of its input, so a negative remainder needs a full turn added: a heading
    // of -1.0 becomes about 5.28.
    const float folded = std::fmod(heading, kTurn);
    return folded < 0.0f ? folded + kTurn : (folded >= kTurn ? 0.0f : folded);
}

} // namespace

SoldierConduct& conduct() {
    return QN_Util::InstalledOrStandIn(soldierConduct);
}

void SoldierConduct::place(soldier& member, const engine::Vector3& point, float heading) {
    member.heading = fold_heading(heading);
    // Eighths of a turn, cut down to a whole number: a heading of 5.0 gives 6.37 and so octant 6.
    // It must use the folded heading, or further turns would give larger numbers.
    member.octant = static_cast<std::int32_t>(member.heading * 4.0f / std::numbers::pi_v<float>);
    member.position = point;
}

void SoldierConduct::queue_action(soldier& member, std::int32_t type, std::int32_t animationNumber, std::int32_t value,
                                  std::int32_t flag) {
    member.queue_action(type, animationNumber, value, flag);
}

std::int32_t SoldierConduct::turn_towards(soldier& member, const engine::Vector3& point, std::int32_t /*mode*/) {
    // Heading 0 faces -z and a quarter turn faces +x.
    const float dx = point.x - member.position.x;
    const float dz = point.z - member.position.z;
    // A point straight above, below or on him has no bearing, so both headings stay as they are.
    if (dx != 0.0f || dz != 0.0f) {
        place(member, member.position, std::atan2(dx, -dz));
        member.target_heading = member.heading;
    }
    return 0;
}

void SoldierConduct::set_move_target(soldier& member, const engine::Vector3& point, std::int32_t /*team*/) {
    member.move_target = point;
}

void SoldierConduct::set_destination(soldier& member, const engine::Vector3& point, std::int32_t team) {
    member.destination = point;
    set_move_target(member, point, team);
}

void SoldierConduct::place_mounted(soldier& member, const engine::Vector3& point, float heading) {
    place(member, point, heading);
}

std::int32_t SoldierConduct::choose_cover_position(soldier& member, engine::Vector3& /*point*/, std::int32_t /*size*/,
                                                   float /*heading*/, std::int32_t /*postureIndex*/,
                                                   std::int32_t /*footprintArgument*/) {
    return member.riding != 0 ? kNone : 0;
}

bool SoldierConduct::stop_moving(soldier& member) {
    member.next_waypoint = 0;
    member.waypoint_count = 0;
    // Without a path only the waypoints are reset; his queue and destination are left alone. With
    // one, the queue is emptied before idle goes in, so idle is the first entry.
    if (member.path == nullptr) {
        return true;
    }
    clear_path(member);
    member.destination = member.position;
    member.clear_actions();
    member.clear_event_slots();
    queue_action(member, kIdleAction, kNone, 0, 0);
    return true;
}

bool SoldierConduct::stop_and_wait(soldier& member) {
    constexpr std::int32_t kMoveAction = 21;
    constexpr std::int32_t kPauseMs = 3000;
    member.clear_actions();
    queue_action(member, kIdleAction, kNone, 0, 0);
    queue_action(member, kMoveAction, kNone, kPauseMs, 0);
    member.action = kIdleAction;
    return true;
}

void SoldierConduct::clear_path(soldier& member) {
    if (member.path != nullptr) {
        engine::SplineDestroy(member.path);
        member.path = nullptr;
    }
    member.route.clear();
    member.route_count = 0;
    member.route_position = 0;
}

void SoldierConduct::drop_engagements(soldier& member) {
    // The enemy is looked up before tracked_enemy is reset, and the test above zero keeps his
    // count from going negative.
    if (soldier* enemy = soldier_at(member.tracked_enemy); enemy != nullptr && enemy->engaged_by > 0) {
        --enemy->engaged_by;
    }
    member.tracked_enemy = kNone;
    member.closing_in = {};
}

bool SoldierConduct::should_reverse(const soldier& member) {
    constexpr std::int32_t kReversingKind = 2;
    // A route shorter than this, or one cut into thirds, is short enough to back along.
    constexpr float kShortRoute = 20.0f;
    constexpr float kFarOffHeading = -0.5f;
    if (member.kind != kReversingKind || member.path == nullptr ||
        !(member.route_length < kShortRoute || member.route_subdivided != 0)) {
        return false;
    }
    const float dx = member.move_target.x - member.position.x;
    const float dz = member.move_target.z - member.position.z;
    // The cosine needs no folding of the difference. At or below -0.5 the target lies at least 120
    // degrees off his heading: 350 against 10 degrees gives about 0.94 and no reversing, 0 against
    // 180 gives -1 and reversing.
    return std::cos(member.heading - std::atan2(dx, -dz)) <= kFarOffHeading;
}

} // namespace battle
