#include "battleview/BattleViewLink.h"

#include "battleview/CameraControllerClass.h"
#include "battleview/markers/MarkerElementController.h"
#include "battleview/markers/MarkerFactory.h"

BattleViewLink::BattleViewLink() = default;

BattleViewLink::~BattleViewLink() {
    DestroyBattleOverlays();
}

void BattleViewLink::CreateBattleOverlays() {
    DestroyBattleOverlays();
    orderLineSituation.Install(orderLines_);
    markerElements_ = std::make_unique<MarkerElementController>();
    markerElementController.Install(*markerElements_);
    markers_ = std::make_unique<MarkerFactory>();
    markerFactory.Install(*markers_);
}

void BattleViewLink::DestroyBattleOverlays() {
    if (markerElements_) {
        markerElementController.Remove(*markerElements_);
        markerElements_.reset();
    }
    if (markers_) {
        markerFactory.Remove(*markers_);
        markers_.reset();
    }
    orderLineSituation.Remove(orderLines_);
}

void BattleViewLink::UpdateCamera(float stepSeconds) {
    TheCameraController.Update(stepSeconds);
}
