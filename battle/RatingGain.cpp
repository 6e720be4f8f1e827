#include "battle/RatingGain.h"

#include "battle/records/Soldier.h"

#include <algorithm>
#include <limits>

namespace battle {
namespace {

// Ratings read from a save may be anything; what they grow to stays an int.
std::int32_t held_to_int(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::int32_t raise_rating(soldier& member, int rating, std::int64_t share) {
    const std::int64_t value = member.facts.ratings[static_cast<std::size_t>(rating)];
    // Both factors within an int, their product stays within 64 bits.
    const std::int32_t gain = held_to_int((1000 - value) * held_to_int(share) / 1000);
    add_rating_gain(member, rating, gain);
    return gain;
}

void add_rating_gain(soldier& member, int rating, std::int32_t gain) {
    std::int32_t& value = member.facts.ratings[static_cast<std::size_t>(rating)];
    value = held_to_int(static_cast<std::int64_t>(value) + gain);
    member.facts.gain_of(rating) = gain;
}

} // namespace battle
