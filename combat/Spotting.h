#pragma once

#include <cstdint>

namespace battle {
class soldier;
}

namespace combat {

// Whether one soldier sees another: close range by the two groups' spotting classes, then the field of view with
// its narrower edge for moving targets, concealment by distance, and last the line between the two pairs of eyes.
// Nothing is drawn. The lock-step forms keep the clear line's opacity on the viewer, as fire reads it; the display
// forms are for code that runs on one machine only (what the player is shown) and change nothing.
bool can_see(battle::soldier& viewer, const battle::soldier& target);
bool can_see_for_display(const battle::soldier& viewer, const battle::soldier& target);

bool view_test(battle::soldier& viewer, const battle::soldier& target);
// A vehicle or gun looking with its crew's heading and eye height.
bool crew_view_test(battle::soldier& viewer, const battle::soldier& target, float heading, float eyeHeight);

// True when `distance` lies within the close range of the two groups' spotting classes; false when either group
// is not in the battle.
bool within_engage_distance(const battle::soldier& viewer, const battle::soldier& target, float distance);

// The spotting class 0-3 of a group's type, -1 when the group is not in the battle.
std::int32_t spotting_class_of_group(std::int32_t group);

} // namespace combat
