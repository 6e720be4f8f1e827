#pragma once

#include "gamedata/AIOptionsC.h"

#include <array>
#include <cstdint>

namespace QN_Net {

class NetManager;

// The host's mission settings as they travel: 56 bytes, little-endian, filler bytes zero.
using ScenarioSettings = std::array<std::uint8_t, 56>;

ScenarioSettings PackScenarioSettings(const QN_AI::AIOptionsC& options);

// The host's local side, as sent.
std::int32_t SentSide(const ScenarioSettings& settings);
std::int32_t SentGameType(const ScenarioSettings& settings);

// Takes the sent settings into the options record, each held to its range, and sets the manager's time limit and
// turn length from the values as sent (a value outside their tables leaves them as they are). The side is not
// taken here: it depends on the machine's role.
void ApplyScenarioSettings(const ScenarioSettings& settings, QN_AI::AIOptionsC& options, NetManager* manager);

} // namespace QN_Net
