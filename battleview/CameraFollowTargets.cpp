/*
 * Gives the camera its one access point to groups and soldiers.
 */
#include "battleview/CameraFollowTargets.h"

CameraFollowTargets& FollowTargets() {
    return InstalledOrBase(cameraFollowTargets);
}
