/*
 * Lets the sound code hear the battle from the camera, reading the camera controller live at each
 * call.
 */
#include "battleview/BattleSoundScene.h"

#include "battle/records/Scenario.h"
#include "battleview/CameraControllerClass.h"
#include "shell/base/SharedState.h"

bool BattleSoundScene::BattleRunning() const {
    return shell::BattleCreated && battle::scenario_instance != nullptr;
}

engine::Vector3 BattleSoundScene::CameraPosition() const {
    return TheCameraController.GetPosition();
}

float BattleSoundScene::CameraYaw() const {
    // The x component is the yaw, in radians.
    return TheCameraController.GetLookAt().x;
}
