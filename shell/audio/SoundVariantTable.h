#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace shell {

// The spoken cues' variants: per group three sound ids, of which one is drawn at random. Group 0 holds id 0,
// which plays nothing.
inline constexpr std::int32_t kSoundVariantGroups = 47;
inline constexpr std::int32_t kSoundVariants = 3;

using SoundVariants = std::array<std::int32_t, kSoundVariants>;

// Nothing for a group outside the table.
std::optional<SoundVariants> SoundVariantGroup(std::int32_t group);

} // namespace shell
