#pragma once

#include <cstdint>

namespace battle {
class soldier;
}

// One shot of an engagement: the time between shots, whether a direct-fire shot hits, the scatter of misses and of
// area fire, and the hit handed to the casualty or vehicle damage rules. The fire action calls `fire_at_target`,
// `fire_at_area` or `check_can_fire` once per shot.
namespace combat {

// Milliseconds until the next shot.
std::int32_t fire_delay(const battle::soldier& shooter);
// Sets the fire timer and queues the fire action (on the vehicle object for a gun's main gun); always true.
bool start_fire_cycle(battle::soldier& shooter);
// The shooter's accuracy against his current target.
float hit_chance_factor(const battle::soldier& shooter);

// False when the engagement ends.
bool fire_at_target(battle::soldier& shooter);
bool fire_at_area(battle::soldier& shooter);
// One close-combat blow at the target soldier; false when the engagement ends.
bool check_can_fire(battle::soldier& shooter);

// Ends the engagement; `release_target` also takes him off his target's under-fire count.
void release_target(battle::soldier& shooter);
void stop_firing(battle::soldier& shooter);

// Apply a hit to the target of the shooter's record.
void hit_target_soldier(battle::soldier& shooter);
void hit_target_vehicle(battle::soldier& shooter);
// The main-gun hit judged at the trigger, applied when its round lands (or is fired, for a round without a blast);
// nothing unless the shooter's flag is set, which it clears.
void apply_main_gun_hit(battle::soldier& shooter);

} // namespace combat
