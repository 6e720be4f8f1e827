#pragma once

#include <cstdint>

namespace battle {
class soldier;
}

// What a hit does to a soldier: where it struck, whether his armour and cover stopped it, how bad it is, and the
// wound, incapacitation or death that follows, with the attacker's credit.
namespace combat {

namespace hit_location {
// Fire hits at location 0, which counts as the middle.
constexpr std::int32_t kFire = 0;
constexpr std::int32_t kUpper = 2;
constexpr std::int32_t kMiddle = 3;
constexpr std::int32_t kLower = 4;
} // namespace hit_location

// Aimed and support fire draw their severity in this band; blasts by distance in 0-2.
constexpr std::int32_t kAimedFireBand = 1;

// 2, 3 or 4 (one general draw).
std::int32_t draw_hit_location();
// True when the hit is stopped; a fire draw only when armour plus cover is above 0.
bool protection_save(const battle::soldier& target, std::int32_t location, std::int32_t strength, std::int32_t cover);
// The save shared with vehicle armour (one fire draw); true when the hit is stopped.
bool save_roll(std::int32_t armour, std::int32_t strength);
// 0-3 (one general draw).
std::int32_t draw_severity(std::int32_t location, std::int32_t band);
// 0 no effect, 1 wounded, 2 incapacitated, 3 dead, by his present state.
std::int32_t hit_outcome(const battle::soldier& target, std::int32_t severity);
// `attacker` may be null.
void take_hit(battle::soldier& target, std::int32_t location, std::int32_t severity, battle::soldier* attacker);
// A hit that leaves him incapacitated whatever his state, from no one: no draw, no carried explosive.
void take_incapacitating_hit(battle::soldier& target);
// An attacker of the other side becomes the victim's killer; with `count`, he is also credited with the kill.
void credit_attacker(battle::soldier* attacker, battle::soldier& victim, bool count);

} // namespace combat
