#pragma once

#include <cstdint>

namespace battle {

// Sounds of the sound system's table that rules in more than one place play.
// A vehicle's hatch opening or closing.
constexpr std::int32_t kHatchSound = 704;

} // namespace battle
