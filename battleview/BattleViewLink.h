#pragma once

#include "battleview/markers/BattleOrderLines.h"
#include "shell/base/Neighbours.h"

#include <memory>

class MarkerElementController;
class MarkerFactory;

// The battle view as the shell reaches it: the camera's step and the overlays of a loaded battle world. The probe
// under the pointer keeps the base class's stand-in answer (nothing there) until the order placement brings it.
class BattleViewLink : public shell::BattleViewServices {
public:
    BattleViewLink();
    ~BattleViewLink() override;

    // The marker element controller (which loads the marker textures), then the marker factory, then their users;
    // destroyed the other way round except that the factory goes last.
    void CreateBattleOverlays() override;
    void DestroyBattleOverlays() override;
    void UpdateCamera(float stepSeconds) override;

private:
    BattleOrderLines orderLines_;
    std::unique_ptr<MarkerElementController> markerElements_;
    std::unique_ptr<MarkerFactory> markers_;
};
