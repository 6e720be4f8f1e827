/*
 * Installs the battle view's answers for the layers below and passes the follow event to the
 * camera.
 */
#include "battleview/BattleViewReaders.h"

#include "battleview/CameraControllerClass.h"

void BattleCameraEvents::FollowSelectedGroup() {
    TheCameraController.FollowSelectedGroup();
}

// Each lent object is declared before its install, so it is built first and destroyed after the
// install is gone.
BattleViewReaders::BattleViewReaders()
    : useTargets_(cameraFollowTargets, targets_), useSurroundings_(cameraSurroundings, surroundings_),
      useViewers_(buildingViewers, viewers_), useSound_(shell::soundScene, sound_),
      useEvents_(QN_Net::netCamera, events_), usePicking_(shell::battlefieldPicking, picking_) {}
