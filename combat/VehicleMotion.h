#pragma once

#include <cstdint>

namespace battle {
class soldier;
struct team_record;
} // namespace battle

// Turning in place, hull turning and wheel spin: run in each unit's battle step once its move distance is known.
// `seconds` is the step length.
namespace combat {

// The factor of a movement mode: 3 crawls at 0.1, 4 at 0.4, 5 at 0.95, 6 and every other value at full speed.
float movement_mode_factor(std::int32_t mode);
// Multiplies the value by the record's movement-mode factor and answers the factor.
float speed_factor(const battle::team_record& record, float& value);

// Fills the record's speed, turn rates, hull width and mobility class from its vehicle-table copy.
void take_motion_columns(battle::team_record& record);

// Infantry and kind-1 and kind-3 vehicles turning in place (action 4). `frameCount` is the frame count of the
// unit's current animation record; `blending` is true while a bone blend runs.
void turn_in_place(battle::soldier& unit, float seconds, std::int32_t frameCount, bool blending);
// A kind-2 vehicle turning its hull in place; leaves the step it turned in the record.
void turn_hull(battle::soldier& unit, battle::team_record& record, float seconds);
// Sets every wheel frame to its angle, then spins the wheels for a turn in place or for `distance` travelled.
void spin_wheels(battle::soldier& unit, battle::team_record& record, float distance, float seconds);

} // namespace combat
