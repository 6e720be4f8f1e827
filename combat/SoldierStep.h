#pragma once

#include <cstdint>

namespace battle {
class soldier;
}

namespace combat {

// One battle step of `stepMs` for him: timers, action queue, animation, movement, facing, visibility and engine
// sound. Nothing for a soldier out of action.
void update_soldier(battle::soldier& member, std::int32_t stepMs);

} // namespace combat
