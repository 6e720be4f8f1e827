#pragma once

#include <cstdint>

namespace battle {
class soldier;
struct weapon_instance;
} // namespace battle
namespace engine {
struct Hierarchy;
}

// The bones of a soldier's skinned model that his state moves: the weapon he dropped hidden, the muzzle flash shown
// at a drawn size only in the firing frames of his animation, the shot itself at the fire frame, and the short blend
// from his previous pose into a new animation.
namespace combat {

// The weapon-bone table's value of a model set (sets 0-19), 0 for a set outside it: node v - 1 carries the weapon
// and node v the muzzle flash.
std::int32_t weapon_bone_value(std::int32_t modelSet);
// Whether a hierarchy of `nodeCount` nodes has both bones of the set.
bool has_weapon_bones(std::int32_t modelSet, std::int32_t nodeCount);

// The simulation's half, once for each frame change of infantry whether or not a model shows him: the shot at the
// fire frame and the muzzle scale (one counted engine draw inside the fire window, else 0).
void bone_adjustment_step(battle::soldier& member);
// Then the scales onto a hierarchy's matrices: the weapon bone to nothing once he is going down, the flash bone
// by the muzzle scale (to nothing for animations without a fire model).
void apply_bone_adjustments(engine::Hierarchy* hierarchy, battle::soldier& member);

void start_blend_hierarchies(battle::soldier& member);
void blend_step(float seconds, battle::soldier& member);
// The weapon bone of his set in the hierarchy, null for vehicles, riders and a hierarchy without it.
void choose_weapon_bone(engine::Hierarchy* hierarchy, battle::soldier& member);
// The weapon instance of the slot his shots use; null for the thrown items' and the bare hands' slots.
battle::weapon_instance* weapon_instance_in_use(const battle::soldier& member);

} // namespace combat
