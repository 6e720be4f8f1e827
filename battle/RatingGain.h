#pragma once

#include <cstdint>

namespace battle {

class soldier;

// The ratings the end of battle raises: experience, handling and firing skill grow with what the soldier did, and
// leadership with a promotion.
namespace rating {
constexpr int kRank = 0;
constexpr int kExperience = 3;
constexpr int kLeadership = 4;
constexpr int kHandling = 6;
constexpr int kFiring = 7;
} // namespace rating

// Raises the rating by `share` per mille of what it lacks of 1000 (truncated toward zero) and remembers the gain
// for display: ratings 2-7 keep their last gain in the record's gains, rating 2 first. Answers the gain.
std::int32_t raise_rating(soldier& member, int rating, std::int64_t share);
// Adds a gain worked out elsewhere and remembers it.
void add_rating_gain(soldier& member, int rating, std::int32_t gain);

} // namespace battle
