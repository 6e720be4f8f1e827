#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

namespace battle {
struct team_record;
}

namespace engine {
struct Clump;
}

// A vehicle or gun model names its moving and special parts by number codes in the text user data of its frames:
// wheels, the turret, weapon mounts and their muzzles, the sight, crew figures and parts hidden in play. Read once
// when the vehicle's model is assembled; the movement then turns these parts every step.
namespace combat {

// Fills the record's model fields from the clump's atomics and frames, then builds its mount table. Answers 1.
// Draws one engine number per wheel code, in the engine's atomic order.
std::int32_t read_model_frames(battle::team_record& record, engine::Clump* clump);
// Clears every field the model fills.
void reset_model_frames(battle::team_record& record);
// The 8-entry mount table from the hull mounts (entries 0-3) and the turret mounts (4-7).
void finish_mounts(battle::team_record& record);
// The world position of the mount's muzzle frame; false, leaving the point as it was, without one.
bool muzzle_position(engine::Vector3& point, const battle::team_record& record, std::int32_t mount);

} // namespace combat
