/*
 * Puts a link, camera, window stack and mouse behind the shell's shared holders for the life of
 * one object, so that battle code finds a view to work with. OpenWindows needs an existing battle,
 * as it walks the group table to build the selection; CloseWindows clears that selection and the
 * shared screen state again. PlaceCamera stands apart from both and moves the battle camera and
 * the drawing frame together.
 */
#include "bench/AttachedBattleView.h"

#include "battle/CurrentSelection.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battleview/CameraControllerClass.h"
#include "battleview/InGameGroups.h"
#include "battleview/InGameScreen.h"
#include "engine/core/frame/Frame.h"
#include "screens/StaticScreens.h"
#include "shell/base/LocalSide.h"
#include "shell/base/SharedState.h"
#include "util/VectorAngles.h"

#include <cmath>

namespace benchbattle {

// Each member that is installed is declared before its Install, so it is constructed earlier and
// destroyed later than the Install that refers to it. The camera is the global controller and is
// not owned here.
AttachedBattleView::AttachedBattleView()
    : useLink_(shell::battleViewServices, link_),
      useCamera_(shell::mainCamera, static_cast<shell::MainCamera&>(TheCameraController)),
      useWindows_(inGameWindows, windows_), useStack_(shell::interfaceController, stack_),
      useMouse_(shell::mouseState, mouse_) {}

AttachedBattleView::~AttachedBattleView() {
    // Runs in the destructor's body, while the stack and the installed holders still exist.
    CloseWindows();
}

void AttachedBattleView::CloseWindows() {
    stack_.ShutDown();
    QN_AI::CurrentSelection.Clear();
    shell::ShowAllMarkersHeld = false;
    shell::ScreenState = 0;
}

void AttachedBattleView::OpenWindows() {
    shell::ScreenState = InGameScreen::kScreenState;
    const battle::Side local = shell::GetLocalSide();
    QN_AI::CurrentSelection.Clear();
    for (int index = 0; index < battle::table_marks.groups; ++index) {
        const battle::full_group* group = battle::group_at(index);
        // The out-of-action test comes first, so the side is read only for groups that pass it.
        if (!GroupOutOfAction(group) && group->side == local) {
            QN_AI::CurrentSelection.AddGroup(index);
        }
    }
    // Space held: every own group's markers, lines and command circles, the most the view draws.
    shell::ShowAllMarkersHeld = true;
    stack_.Open(&screens::jumpMapScreen, 0);
    for (shell::GameWindowClass* window : {static_cast<shell::GameWindowClass*>(&screens::inGamePanel),
                                           static_cast<shell::GameWindowClass*>(&screens::chatPanel),
                                           static_cast<shell::GameWindowClass*>(&screens::gameMessagePanel)}) {
        stack_.Open(window, 0);
    }
    // The mouse over the middle of the battlefield, as a player's would be.
    mouse_.mouseX = 512;
    mouse_.mouseY = 300;
}

void AttachedBattleView::ToggleOverlayMap() {
    screens::overlayMapScreen.Toggle();
}

void AttachedBattleView::PlaceCamera(engine::EngineFrame* drawing, const engine::Vector3& eye,
                                     const engine::Vector3& direction) {
    TheCameraController.SetPosition(eye);
    // Yaw 0 looks along -z and grows toward +x; a positive pitch looks down.
    const float yaw = std::atan2(direction.x, -direction.z);
    // The horizontal length as second argument keeps pitch independent of yaw: direction 0, -1, -1
    // gives yaw 0 and pitch atan2(1, 1), 45 degrees down.
    const float pitch = std::atan2(-direction.y, std::hypot(direction.x, direction.z));
    TheCameraController.SetOrientation({yaw, pitch, 0.0f});
    engine::Matrix view = engine::kMatrixIdentity;
    QN_Util::OrientationFromDirection(&view, direction);
    view.position = eye;
    // Replace discards the frame's former transform, so repeated placements do not add up.
    engine::FrameTransform(drawing, &view, engine::MatrixCombineReplace);
}

} // namespace benchbattle
