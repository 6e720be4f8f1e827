#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace battle {
class soldier;
class team;
} // namespace battle

namespace combat {

// A team's fire and facing as its orders ask: every member it concerns engages, turns or is measured in turn.

// The team turns to face the point; a radius other than none becomes each member's defence range.
void defend_at(battle::team& own, const engine::Vector3& point, std::int32_t radius);
// Each member fires at the point, or turns towards it when he cannot.
void engage_target(battle::team& own, const engine::Vector3& point);
// Each member fires at a soldier of the enemy's team (at the vehicle when the enemy's team is a vehicle's).
void engage_target(battle::team& own, battle::soldier& enemy);
// Some member can lay smoke on the point; otherwise `shortfall` is how far the nearest falls short. A team without
// smoke counts as in range.
bool in_weapon_range(const battle::team& own, const engine::Vector3& point, std::int32_t& shortfall);
// Lays smoke on the point with a quarter of the members, or with a vehicle's smoke mount; the team faces the point
// when no one can.
bool can_engage_point(battle::team& own, const engine::Vector3& point);

} // namespace combat
