/*
 * Either works a group's centre out or refreshes the stored one before reading it.
 */
#include "ai/GroupCentre.h"

#include "battle/records/FullGroup.h"

namespace RVI {

engine::Vector3 GroupCentre(battle::full_group& group, bool privately) {
    if (privately) {
        return group.centre_now();
    }
    group.compute_centre();
    return group.centre;
}

} // namespace RVI
