#pragma once

#include "battleview/BattleBuildingViewers.h"
#include "battleview/BattleFollowTargets.h"
#include "battleview/BattleSoundScene.h"
#include "battleview/BattleSurroundings.h"
#include "battleview/BattlefieldPickingLink.h"
#include "net/NetNeighbours.h"
#include "util/Installed.h"

// The fade-in of a battle puts the camera behind the selected group once.
class BattleCameraEvents : public QN_Net::NetCamera {
public:
    void FollowSelectedGroup() override;
};

// What the battle view lends the layers below it while the game runs, installed for its life: the camera's follow
// targets and surroundings, the buildings' viewers, the sound scene, the camera's part of the battle's events and the
// battlefield the input routing picks on.
// The headless runner installs none of it: the simulation reads nothing of the view.
class BattleViewReaders {
public:
    BattleViewReaders();
    BattleViewReaders(const BattleViewReaders&) = delete;
    BattleViewReaders& operator=(const BattleViewReaders&) = delete;

private:
    template <class Holder>
    using Install = QN_Util::ScopedInstall<Holder>;

    BattleFollowTargets targets_;
    Install<decltype(cameraFollowTargets)> useTargets_;
    BattleSurroundings surroundings_;
    Install<decltype(cameraSurroundings)> useSurroundings_;
    BattleBuildingViewers viewers_;
    Install<decltype(buildingViewers)> useViewers_;
    BattleSoundScene sound_;
    Install<decltype(shell::soundScene)> useSound_;
    BattleCameraEvents events_;
    Install<decltype(QN_Net::netCamera)> useEvents_;
    BattlefieldPickingLink picking_;
    Install<decltype(shell::battlefieldPicking)> usePicking_;
};
