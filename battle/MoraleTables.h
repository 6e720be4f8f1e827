#pragma once

#include <cstdint>

// What a soldier's morale level, his group's type and his leader's rank are worth in the morale test.
namespace battle::morale_table {

constexpr std::int32_t kBestLevel = 0;
constexpr std::int32_t kWorstLevel = 6;

constexpr bool ValidLevel(std::int32_t level) {
    return level >= kBestLevel && level <= kWorstLevel;
}

// Per mille: of the morale rating, of the fire delay, and the chance of improving by one level. A level outside
// 0-6 is held at the nearest.
std::int32_t morale_factor(std::int32_t level);
std::int32_t fire_delay_factor(std::int32_t level);
std::int32_t improve_chance(std::int32_t level);
// Per mille, by the group type's code 0-3; 1000 for any other code.
std::int32_t group_type_factor(std::int32_t typeCode);
// By rank 0-7 (held at the nearest): the units within which a leader counts, and his bonus per mille.
std::int32_t leadership_radius(std::int32_t rank);
std::int32_t leadership_bonus(std::int32_t rank);

} // namespace battle::morale_table
