#pragma once

#include <cstdint>

namespace battle {
class soldier;
}

// Which animation a unit plays: his model set from his weapon, the first number of that set's animations and the
// offset within it that his action and posture ask for. Idle, wound, death and gait variants are drawn from the
// general tally, in the order soldiers ask, and only when the offset playing is not already one of them.
namespace combat {

// The animation that stands in for any the tables cannot name.
constexpr std::int32_t kFallbackAnimation = 22001;

// Infantry at set-up: the model set and unit model type of his first weapon of slots 0-2.
void choose_model_set(battle::soldier& member);
// Each update of infantry on foot: the model set and type of the weapon in use; the slot, or -1 when nothing
// changed hands (slots 3 and 4, an empty firing slot, the special weapons that keep the carrier's set).
std::int32_t apply_weapon_model_set(battle::soldier& member);
// Vehicles: their type's first animation number less one; infantry their model set's block of 500.
std::int32_t animation_base(const battle::soldier& member);
// The offset his action type asks for, stored as his animation offset; -1 for an inserted action whose next
// animation names no offset.
std::int32_t animation_offset_for_action(battle::soldier& member, std::int32_t actionType);
// The base plus that offset, or the fallback animation when there is no offset.
std::int32_t animation_for_action(battle::soldier& member, std::int32_t actionType);

// Present but not called in play: the stop after a crawl or a walk, and what starting a firing animation does to
// the next shot.
std::int32_t stop_offset(const battle::soldier& member);
void delay_shot_for_animation(battle::soldier& member, std::int32_t offset);

} // namespace combat
