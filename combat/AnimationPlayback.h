#pragma once

#include <cstdint>

namespace battle {
class scenario;
class soldier;
} // namespace battle

// Playing a unit's animation as simulation: its time grows with the ground he covers (or the step's seconds), its
// frames count at 67 ms, the firing animations fire at their fire frame, and a model, when one shows him, follows.
namespace combat {

// Inside his movement step; true when the shown frame changed.
bool play_animation_step(battle::soldier& member, float distance, float seconds);
// Once per update of the soldier his unit acts through: the shot of a firing animation (numbers divisible by 10)
// at its fire frame, with the burst's count and end.
void animation_cycle_step(battle::soldier& member);
// At battle set-up: everyone on foot crouches and rests.
void ResetSoldierAnimations(battle::scenario& battle);

} // namespace combat
