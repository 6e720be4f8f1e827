#pragma once

#include <cstdint>

namespace battle {

// What happened to a soldier, for his group to answer with an action for him.
namespace member_event {
// He reached the end of his walk.
constexpr std::int32_t kStepDone = 0;
constexpr std::int32_t kUnderFire = 1;
constexpr std::int32_t kWounded = 4;
constexpr std::int32_t kOutOfAction = 6;
// His firing episode ended.
constexpr std::int32_t kFireTaskEnded = 9;
} // namespace member_event

} // namespace battle
