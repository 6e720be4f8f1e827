#pragma once

#include <cstdint>

namespace shell {

// The phases of play. The lock-step network keeps one event queue for each, after the queue of events any phase
// takes; the step's length and the trees' sway follow the phase the network is in.
inline constexpr std::int32_t kNoPhase = -1;
inline constexpr std::int32_t kAnyPhase = 0;
inline constexpr std::int32_t kLobbyPhase = 1;
inline constexpr std::int32_t kMultiplayerPhase = 2;
inline constexpr std::int32_t kDeploymentPhase = 3;
inline constexpr std::int32_t kBattlePhase = 4;
inline constexpr std::int32_t kDebriefingPhase = 5;
inline constexpr std::int32_t kPhaseCount = 6;

} // namespace shell
