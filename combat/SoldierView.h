#pragma once

#include <cstdint>

namespace battle {
class soldier;
}

// This machine's view of a soldier: what it shows and hears, never what the battle reads.
namespace combat {

// The distance from the camera to him, kept on him; false (and 45678 kept) beyond the options' view distance.
bool update_camera_distance(battle::soldier& member);
// Whether he is seen and shown, counting down his spotted time by `stepMs`.
void update_visibility(battle::soldier& member, std::int32_t stepMs);
// A vehicle's engine sound near the camera, stopped when it is out of reach or out of the fight.
void update_engine_sound(battle::soldier& member);

} // namespace combat
