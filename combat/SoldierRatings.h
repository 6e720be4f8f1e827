#pragma once

#include <cstdint>

namespace battle {
class soldier;
}

// The ratings of a soldier's personal record that fire and casualties read, and his kill tallies. Rating 7, the
// firing skill, is his handling of a weapon; ratings 3 and 6, which grow with experience beside it, are his
// experience and his close-combat skill.
namespace combat {

std::int32_t rank_of(const battle::soldier& member);
std::int32_t experience_of(const battle::soldier& member);
std::int32_t close_combat_of(const battle::soldier& member);
std::int32_t handling_of(const battle::soldier& member);

// Officers are of rank 5 and above.
bool is_officer(const battle::soldier& member);
// One more man or officer killed, by the victim's rank.
void count_kill(battle::soldier& attacker, const battle::soldier& victim);

} // namespace combat
