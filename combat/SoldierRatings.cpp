/*
 * Reads named ratings out of a soldier's personal record and sorts his kills into men and officers
 * by the victim's rank, through is_officer.
 */
#include "combat/SoldierRatings.h"

#include "battle/records/Soldier.h"

namespace combat {
namespace {

constexpr int kRankRating = 0;
constexpr int kExperienceRating = 3;
constexpr int kCloseCombatRating = 6;
constexpr int kHandlingRating = 7;
constexpr int kMenKilled = 3;
constexpr int kOfficersKilled = 4;
constexpr std::int32_t kFirstOfficerRank = 5;

} // namespace

std::int32_t rank_of(const battle::soldier& member) {
    return member.facts.ratings[kRankRating];
}

std::int32_t experience_of(const battle::soldier& member) {
    return member.facts.ratings[kExperienceRating];
}

std::int32_t close_combat_of(const battle::soldier& member) {
    return member.facts.ratings[kCloseCombatRating];
}

std::int32_t handling_of(const battle::soldier& member) {
    return member.facts.ratings[kHandlingRating];
}

bool is_officer(const battle::soldier& member) {
    return rank_of(member) >= kFirstOfficerRank;
}

void count_kill(battle::soldier& attacker, const battle::soldier& victim) {
    // A victim of rank 5 raises tally 4 and one of rank 4 raises tally 3; the attacker's own rank
    // plays no part.
    ++attacker.facts.action_counts[is_officer(victim) ? kOfficersKilled : kMenKilled];
}

} // namespace combat
