#include "battleview/CameraFollowTargets.h"

CameraFollowTargets& FollowTargets() {
    return InstalledOrStandIn(cameraFollowTargets);
}
