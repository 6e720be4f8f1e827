/*
 * Looks the view up on each call; callers need no null check.
 */
#include "battleview/markers/OverlayMapView.h"

const OverlayMapView& OverlayMap() {
    return QN_Util::InstalledOrBase(overlayMapView);
}
