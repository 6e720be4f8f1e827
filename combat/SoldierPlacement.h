#pragma once

#include "engine/core/math/Vector.h"

namespace battle {
class soldier;
}

namespace combat {

// Puts him, on the ground, at a point with a heading (radians, any turn): his cells and what a new one brings (his
// place on his route, overruns, occupancy, squares and mines), a vehicle's tilt, and its riders with it.
void place(battle::soldier& member, const engine::Vector3& point, float heading);
// A crew member riding his vehicle, at its point, facing as his mount does.
void place_mounted(battle::soldier& member, const engine::Vector3& point, float heading);

} // namespace combat
