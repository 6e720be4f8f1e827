#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"

#include <cstdint>
#include <list>

namespace QN_Util {
class StateHasher;
}

namespace battle {
class soldier;
}

// Rounds with a blast, thrown grenades, support-fire strikes and explosions: each flies for its countdown and then
// lands with its blast on every soldier and vehicle in reach, fire and mines in the cells and danger on the squares.
namespace combat {

struct shot {
    engine::Vector3 from{};
    engine::Vector3 to{};
    // The launch showed a muzzle flash; kept for the effects, not read when landing.
    std::int32_t flash = 0;
    // Milliseconds left in flight.
    std::int32_t countdown = 0;
    std::int32_t weapon_row = 0;
    std::int32_t kind = 0;
    battle::SoldierIndex shooter = battle::kNone;
};

// The battle's shots in creation order: shots made in one step land in that order.
inline std::list<shot> shot_list;

// The countdown of the new shot (ms). A row outside the weapon table makes no shot and answers 0.
std::int32_t create_shot(std::int32_t weaponRow, const engine::Vector3& from, const engine::Vector3& to,
                         std::int32_t kind, bool flash, battle::SoldierIndex shooter);
// One battle step of `elapsedMs`: shots whose countdown runs below 0 land, in list order (a shot made while
// landing lands in the same walk once its own countdown runs out).
void update_shots(std::int32_t elapsedMs);
void free_shots();
void add_shots_to_state_hash(QN_Util::StateHasher& hasher);

// The blast of a landed shot at the point; the shooter's pending main-gun hit goes first.
void apply_impact(const engine::Vector3& point, battle::SoldierIndex shooter, std::int32_t weaponRow,
                  std::int32_t kind);
// A support-fire strike arriving at the point; `unitHit` is the unit standing there, or null.
void apply_support_impact(std::int32_t weaponRow, std::int32_t kind, const engine::Vector3& point,
                          battle::soldier* unitHit);
// A fire of `radius` units: soldiers inside die, guns and (3 units further out) light vehicles are destroyed.
void apply_area_effect(const engine::Vector3& centre, float radius);
// The cell effects of a blast: fire catching on flammable ground, then mines going off.
void spread_fire(const engine::Vector3& point, std::int32_t weaponRow, std::int32_t kind);
void blast_cells(const engine::Vector3& point, std::int32_t weaponRow, std::int32_t kind);

// The milliseconds a grenade thrown from `from` (already raised to the hand) takes to land at `to`: the drawn
// projectile's own arc, rising 8 units above the hand (or to the target when that is higher) and falling back to
// the hand's height. Combat times the landing with it, so no effect pool ever decides when a grenade lands.
std::int32_t grenade_flight_ms(const engine::Vector3& from, const engine::Vector3& to);

} // namespace combat
