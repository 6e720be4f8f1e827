#pragma once

#include <cstdint>

namespace battle {
class soldier;
}

// A soldier's idle sequence run step by step: his requests first, then the current step's countdown, whose end
// calls the step's behaviour and moves on to the next step or sequence.
namespace combat {

// One step of `stepMs` for a soldier who is not riding.
void step_idle_sequence(battle::soldier& member, std::int32_t stepMs);
// The two halves of a step, which the soldier's own step takes apart: the first request counts down and, once due,
// starts its sequence (false while it still waits); the current step counts down and, once over, runs.
bool serve_idle_requests(battle::soldier& member, std::int32_t stepMs);
void count_down_idle_step(battle::soldier& member, std::int32_t stepMs);
// Copies step `member.idle.step` of his sequence into his step copy; a spread takes one counted draw.
void load_idle_step(battle::soldier& member);

// The behaviours a step calls.
// Looks a quarter turn to his right.
void idle_turn_right(battle::soldier& member);
// Moves to cover near him, facing his way there.
void idle_seek_cover(battle::soldier& member);
void idle_wait(battle::soldier& member);

} // namespace combat
