#pragma once

#include "battleview/markers/BattleOrderLines.h"
#include "shell/base/Neighbours.h"

#include <memory>

class MarkerElementController;
class MarkerFactory;
class OrderMarkersClass;
class OrderPlacementClass;
class SoldierDataGraphicsController;

// The battle view as the shell reaches it: the camera's step and the overlays of a loaded battle world, with what
// the order placement finds under the pointer.
class BattleViewLink : public shell::BattleViewServices {
public:
    BattleViewLink();
    ~BattleViewLink() override;

    // The marker element controller (which loads the marker textures), then the marker factory, then their users
    // (the soldier markers with their element pool, the order placement, the order markers); destroyed the other way
    // round except that the factory goes last. The drag box hands its markers back before the element controller goes.
    void CreateBattleOverlays() override;
    void DestroyBattleOverlays() override;
    bool OrderPlacementExists() const override;
    // The ground, cell and element under the pointer as the order placement last read them; nothing without it.
    PointerProbe ProbeUnderPointer() const override;
    void UpdateCamera(float stepSeconds) override;

private:
    BattleOrderLines orderLines_;
    std::unique_ptr<MarkerElementController> markerElements_;
    std::unique_ptr<MarkerFactory> markers_;
    std::unique_ptr<SoldierDataGraphicsController> soldierMarkers_;
    std::unique_ptr<OrderPlacementClass> orders_;
    std::unique_ptr<OrderMarkersClass> orderMarkers_;
};
