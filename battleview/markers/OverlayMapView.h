#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

// What the markers and the order placement need of the overlay map, which the overlay map's screen installs while a
// battle runs. Without it the overlay map is closed: new elements lie in the 3D world and the element controller
// draws them, and orders are placed on the battlefield itself.
class OverlayMapView {
public:
    virtual ~OverlayMapView() = default;
    // The options' overlay-map switch.
    virtual bool Shown() const { return false; }
    // A world point on the map picture: the screen x in x and the screen y in z.
    virtual engine::Vector3 WorldToMap(const engine::Vector3& point) const { return point; }
    // Whether the screen point lies on the map picture.
    virtual bool IsPointOnMap(std::int32_t /*x*/, std::int32_t /*y*/) const { return false; }
    // The battlefield point under a screen point of the map picture, at the ground's height.
    virtual engine::Vector3 MapToWorld(std::int32_t /*x*/, std::int32_t /*y*/) const { return {0.0f, 0.0f, 0.0f}; }
    // The visible enemy group whose icon lies under the screen point; -1 for none.
    virtual std::int32_t FindEnemyGroupAt(std::int32_t /*x*/, std::int32_t /*y*/) const { return -1; }
};

inline QN_Util::Installed<OverlayMapView> overlayMapView;

// The installed overlay map, or the closed one.
const OverlayMapView& OverlayMap();
