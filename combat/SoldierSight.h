#pragma once

#include "engine/core/math/Vector.h"

namespace battle {
class soldier;
}

namespace combat {

// His two sight tests; the walks keep their opacity to themselves.
bool can_see_soldier(const battle::soldier& member, const battle::soldier& other);
bool can_see_point(const battle::soldier& member, const engine::Vector3& point);
// His part of the spotting pass: every enemy he can see is marked spotted.
void spot_enemies(battle::soldier& member);
// He goes down: his tracked enemy is no longer tracked by him, and whoever engaged him lets go.
void drop_engagements(battle::soldier& member);

} // namespace combat
