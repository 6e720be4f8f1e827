#pragma once

#include <cstdint>

namespace battle {
class soldier;
struct team_record;
} // namespace battle

// A kind-2 vehicle's turret and weapon mounts turning toward their wanted headings, run after its hull turned.
namespace combat {

// The heading a mount points at: the hull's heading (the turret's for the mounts on it) turned by the mount's
// centre and angle.
float mount_heading(const battle::soldier& unit, const battle::team_record& record, std::int32_t mount);

void traverse_turret(battle::soldier& unit, battle::team_record& record, float seconds);
// Mounts 0-7 but the turret's main mount 4, in order; a limited mount whose target lies outside its arc holds
// itself and every later mount still for the step.
void traverse_mounts(battle::soldier& unit, battle::team_record& record, float seconds);

} // namespace combat
