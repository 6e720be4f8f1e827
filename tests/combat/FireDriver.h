#pragma once

#include <cstdint>

namespace combat::test {

// Stands in for the soldier's fire action until the action queue and the fire frames drive it. Each call is one
// battle step: every soldier's fire timer runs down, in index order, and once it has run out his queued fire action
// (13) fires one shot as the end of the fire animation does: the heavy machine-gun step for their sets, the shot
// (at the target soldier, else at the area), and the burst count, which ends the engagement when the burst is done.
// A crewman keeps no queue: his shot comes when his timer runs out while he is engaged, and re-arms him.
void run_fire_actions(std::int32_t elapsedMs);

} // namespace combat::test
