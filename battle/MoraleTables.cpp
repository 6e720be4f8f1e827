/*
 * Keeps the fixed numbers of the morale test and looks them up by morale level, group type or
 * leader rank. Lookups by level and rank go through held, which forces the index into its table,
 * while group_type_factor falls back to a plain factor.
 */
#include "battle/MoraleTables.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace battle::morale_table {
namespace {

constexpr std::array<std::int32_t, 7> kMoraleFactors{1100, 1050, 1000, 1000, 900, 800, 700};
constexpr std::array<std::int32_t, 7> kFireDelayFactors{900, 950, 1000, 1100, 1200, 1400, 1800};
// The chances do not run evenly: levels 3 and 4 have 100 per mille, one in ten, against 10 at
// level 2. Level 0 has none, as no better level exists.
constexpr std::array<std::int32_t, 7> kImproveChances{0, 5, 10, 100, 100, 50, 50};
constexpr std::array<std::int32_t, 4> kGroupTypeFactors{500, 750, 1000, 1500};
constexpr std::array<std::int32_t, 8> kLeaderRadii{0, 10, 20, 30, 40, 50, 60, 70};
constexpr std::array<std::int32_t, 8> kLeaderBonuses{0, 100, 150, 200, 250, 300, 350, 400};
constexpr std::int32_t kPlainGroupFactor = 1000;

template <std::size_t N>
std::int32_t held(const std::array<std::int32_t, N>& table, std::int32_t index) {
    // Clamped while still signed, since a negative index cast first would become huge. With seven
    // entries, -2 reads entry 0 and 9 reads entry 6.
    return table[static_cast<std::size_t>(std::clamp(index, 0, static_cast<std::int32_t>(N) - 1))];
}

} // namespace

std::int32_t morale_factor(std::int32_t level) {
    return held(kMoraleFactors, level);
}

std::int32_t fire_delay_factor(std::int32_t level) {
    return held(kFireDelayFactors, level);
}

std::int32_t improve_chance(std::int32_t level) {
    return held(kImproveChances, level);
}

std::int32_t group_type_factor(std::int32_t typeCode) {
    // Not clamped like the others: code 4 gives 1000, not the 1500 of its neighbour 3.
    const bool known = typeCode >= 0 && typeCode < static_cast<std::int32_t>(kGroupTypeFactors.size());
    return known ? kGroupTypeFactors[static_cast<std::size_t>(typeCode)] : kPlainGroupFactor;
}

std::int32_t leadership_radius(std::int32_t rank) {
    return held(kLeaderRadii, rank);
}

std::int32_t leadership_bonus(std::int32_t rank) {
    return held(kLeaderBonuses, rank);
}

} // namespace battle::morale_table
