#include "battleview/BattleViewLink.h"

#include "battleview/CameraControllerClass.h"

void BattleViewLink::UpdateCamera(float stepSeconds) {
    TheCameraController.Update(stepSeconds);
}
