#pragma once

#include <cstdint>

namespace battle {
class soldier;
}

namespace combat {

// The weapon slot and ammunition kind that rate best against the target record's target at its distance, the kind
// loaded in that weapon, and the fire mode and weapon class of the record. Nothing is drawn. `area` is fire at a
// point; a vehicle object chooses nothing (its crew do).
bool choose_weapon(battle::soldier& shooter, bool area, bool targetIsVehicle, bool smoke, bool grenadesAllowed);

// The steps of the choice.
bool wants_close_weapon(const battle::soldier& shooter, bool area, bool targetIsVehicle);
// True when bare hands (slot 4) stay chosen; false when slot 1 or 2 holds a close-range weapon that can fire.
bool choose_close_weapon(battle::soldier& shooter);
bool choose_infantry_weapon(battle::soldier& shooter, bool area, bool targetIsVehicle, bool grenadesAllowed);
bool choose_vehicle_kind(battle::soldier& shooter, bool area, bool targetIsVehicle);
bool choose_smoke_weapon(battle::soldier& shooter, bool grenadesAllowed);
// Loads the kind in the slot's weapon, or keeps the loaded kind while it still reaches the target and takes the new
// one at the next reload; answers the kind loaded.
std::int32_t select_kind(battle::soldier& shooter, std::int32_t slot, std::int32_t kind);
// Direct or indirect fire by the weapon's fire mode; false for a row that names neither.
bool set_fire_mode(battle::soldier& shooter, std::int32_t row);

// Range questions over the soldier's slots 0-3 that hold a weapon with smoke rounds.
std::int32_t max_weapon_range(const battle::soldier& member);
bool has_weapon_in_range(const battle::soldier& member, std::int32_t distance);
// Slot 1 (or else slot 2) holds one of the close-range specials with armour-piercing rounds at hand.
bool has_special_weapon(const battle::soldier& member);

} // namespace combat
