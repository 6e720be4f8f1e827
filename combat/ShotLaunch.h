#pragma once

namespace battle {
class soldier;
}

// What a resolved shot leaves behind: tracer, muzzle flash and report, the shot in flight of a weapon with a blast,
// the ammunition spent, a gun crew's burst count and the danger a shot without a blast raises on the squares.
namespace combat {

void fire_weapon(battle::soldier& shooter);
// The firing step of the heavy machine-gun model sets, driven by their animation.
void heavy_weapon_fire_step(battle::soldier& shooter);
void launch_round(battle::soldier& shooter);
// The weapon's fire report, or its impact sound with `useImpactColumn`.
void play_fire_sound(battle::soldier& shooter, bool useImpactColumn);

} // namespace combat
