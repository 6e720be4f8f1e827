#pragma once

#include <cstdint>

namespace battle {
class soldier;
}

// The link between a soldier's actions and his model's animations: the animation his action asks for each step,
// switching to it, and what follows when an animation that does not loop has played to its end.
namespace combat {

// Switches his model to the animation of the code in his posture; the absolute number, whether or not it loaded. A
// number that cannot be loaded leaves the current animation playing and is logged once.
std::int32_t play_action_animation(battle::soldier& member, std::int32_t code);
// Once per step for a soldier who is not riding.
void choose_action_animation(battle::soldier& member);
// His animation has ended: the burst's next shot, the follow-up action and the follow-up animation.
void update_animation(battle::soldier& member);

} // namespace combat
