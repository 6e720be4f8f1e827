#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

// What the markers need of the overlay map, which the overlay map's screen installs while a battle runs. Without it
// the overlay map is closed: new elements lie in the 3D world and the element controller draws them.
class OverlayMapView {
public:
    virtual ~OverlayMapView() = default;
    // The options' overlay-map switch.
    virtual bool Shown() const { return false; }
    // A world point on the map picture: the screen x in x and the screen y in z.
    virtual engine::Vector3 WorldToMap(const engine::Vector3& point) const { return point; }
};

inline QN_Util::Installed<OverlayMapView> overlayMapView;

// The installed overlay map, or the closed one.
const OverlayMapView& OverlayMap();
