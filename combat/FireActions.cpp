/*
 * Forwards the fire steps of a soldier to the free functions of the combat namespace, with no
 * state or checks added here. The combat:: prefix keeps each call from finding the method itself
 * and recursing.
 */
#include "combat/FireActions.h"

#include "combat/FireResolution.h"
#include "combat/ShotLaunch.h"

namespace combat {

std::int32_t FireActions::fire_delay(const battle::soldier& shooter) {
    return combat::fire_delay(shooter);
}

void FireActions::fire_at_target(battle::soldier& shooter) {
    combat::fire_at_target(shooter);
}

void FireActions::fire_at_area(battle::soldier& shooter) {
    combat::fire_at_area(shooter);
}

void FireActions::check_can_fire(battle::soldier& shooter) {
    combat::check_can_fire(shooter);
}

void FireActions::heavy_weapon_fire_step(battle::soldier& shooter) {
    combat::heavy_weapon_fire_step(shooter);
}

void FireActions::release_target(battle::soldier& shooter) {
    combat::release_target(shooter);
}

void FireActions::stop_firing(battle::soldier& shooter) {
    combat::stop_firing(shooter);
}

void FireActions::launch_round(battle::soldier& shooter) {
    combat::launch_round(shooter);
}

void FireActions::play_fire_sound(battle::soldier& shooter) {
    // The free function takes a second argument that this interface does not offer; calls through
    // here pass false.
    combat::play_fire_sound(shooter, false);
}

// Gives a reference, so callers have no null pointer to test.
FireActions& fire_actions() {
    return QN_Util::InstalledOrStandIn(fireActions);
}

} // namespace combat
