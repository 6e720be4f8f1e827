#pragma once

#include <cstdint>

namespace battle {
class soldier;
}

// Switching a unit to an animation: the database record it plays, the model that record asks for, the ".anm" file
// with its fallbacks, and the playback counters started afresh. Every model and animation file read joins the
// simulation files compared at join.
namespace combat {

// 0 when the number is already his; otherwise 1 once switched.
std::int32_t set_animation(battle::soldier& member, std::int32_t number);
void load_model_and_animation(std::int32_t record, battle::soldier& member, std::int32_t model);
void load_second_model(std::int32_t record, battle::soldier& member, std::int32_t model);
// The playback counters of a freshly loaded animation of `duration` seconds on `record`.
void start_playback(battle::soldier& member, std::int32_t record, float duration);
// Start-up: the seconds of the rifleman's turns by posture, read from their animations.
void preload_rifle_animations();

} // namespace combat
