#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace battle {

// Sounds and cues the support missions queue.
namespace support_sound {
constexpr std::int32_t kBarrageWarning = 37;
constexpr std::int32_t kStrikeWarning = 39;
constexpr std::int32_t kSmokeWarning = 41;
constexpr std::int32_t kHeavyBombers = 601;
constexpr std::int32_t kFighterBombers = 602;
} // namespace support_sound

// The battle message a warning with that cue posts to its side.
std::int32_t warning_message(std::int32_t cue);

// A point scattered around the centre within about 1.25 radius (six draws on the second tally); on the battlefield
// it stands on the ground, elsewhere at height 0.
engine::Vector3 scatter_point(const engine::Vector3& centre, float radius);

// Whether the point lies on the battlefield; it is then set on the ground.
bool ground_on_battlefield(engine::Vector3& point);

} // namespace battle
