#pragma once

#include "engine/core/math/Vector.h"

namespace battle {
class full_group;
}

namespace RVI {

// A group's centre as a computer player sees it. Playing on every machine of the battle, it stores the centre in
// the group, as the battle itself does; playing on this machine alone (`privately`), it only works it out, for the
// stored centre is battle state both machines must keep alike.
engine::Vector3 GroupCentre(battle::full_group& group, bool privately);

} // namespace RVI
