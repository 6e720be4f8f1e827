#pragma once

#include "battleview/markers/MarkerElementController.h"
#include "battleview/markers/OrderLineSituation.h"
#include "battleview/markers/OverlayMapView.h"

#include <memory>

namespace markertest {

// The overlay map shown or closed as a test says, projecting a world point to (x, z) unchanged and a screen point on
// the picture back to (x, 2, y); its one enemy icon shows the group a test names everywhere on the picture.
class FakeOverlayMap : public OverlayMapView {
public:
    bool Shown() const override { return shown; }
    engine::Vector3 WorldToMap(const engine::Vector3& point) const override { return {point.x, 0.0f, point.z}; }
    bool IsPointOnMap(std::int32_t /*x*/, std::int32_t /*y*/) const override { return onMap; }
    engine::Vector3 MapToWorld(std::int32_t x, std::int32_t y) const override {
        return {static_cast<float>(x), 2.0f, static_cast<float>(y)};
    }
    std::int32_t FindEnemyGroupAt(std::int32_t /*x*/, std::int32_t /*y*/) const override {
        return onMap ? enemyGroup : -1;
    }
    bool shown = false;
    bool onMap = true;
    std::int32_t enemyGroup = -1;
};

// A selection and a battlefield as a test sets them: the shooter, the group's reach and the fire-order walk.
class FakeOrderLines : public OrderLineSituation {
public:
    bool SelectedShooter(FireLineShooter& chosen) const override {
        chosen = shooter;
        return selected;
    }
    bool SelectedGroupReach(const engine::Vector3& /*point*/, bool& groupReaches,
                            std::int32_t& groupShortfall) const override {
        groupReaches = reaches;
        groupShortfall = shortfall;
        return selected;
    }
    bool WalkLineOfFire(const engine::Vector3& /*from*/, const engine::Vector3& /*to*/,
                        const FireLineShooter& /*walker*/, LineOfFireDistances& distances) const override {
        distances = walked;
        return lineReaches;
    }

    bool selected = true;
    FireLineShooter shooter;
    bool reaches = false;
    std::int32_t shortfall = 0;
    LineOfFireDistances walked{};
    bool lineReaches = true;
};

// The element controller and the overlay map of a battle world, for the life of a test.
class MarkerWorld {
public:
    MarkerWorld();
    ~MarkerWorld();
    MarkerWorld(const MarkerWorld&) = delete;
    MarkerWorld& operator=(const MarkerWorld&) = delete;

    FakeOverlayMap overlayMap;
    FakeOrderLines orderLines;

private:
    std::unique_ptr<MarkerElementController> controller_;
};

} // namespace markertest
