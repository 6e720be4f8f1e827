#pragma once

// The battle view as the game attaches it, for the benchmarks that run a battle on the engine they started: the
// view's link (the overlays a loaded battle world makes) and readers, the battle camera, the battle screen's windows on
// a window stack with a mouse, and the windows' link. Made before the battle, so that loading its world makes the
// overlays as the game's does.

#include "battleview/BattleViewLink.h"
#include "battleview/BattleViewReaders.h"
#include "engine/core/math/Vector.h"
#include "program/InGameWindowsLink.h"
#include "shell/MainCamera.h"
#include "shell/input/MouseState.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/Installed.h"

namespace engine {
struct EngineFrame;
}

namespace benchbattle {

class AttachedBattleView {
public:
    AttachedBattleView();
    ~AttachedBattleView();
    AttachedBattleView(const AttachedBattleView&) = delete;
    AttachedBattleView& operator=(const AttachedBattleView&) = delete;

    // Once the battle is made: the local side's groups selected, the battle screen's state, and the windows a battle
    // opens over it (jump map, bottom panel, chat and message panels), as the battle screen's first update opens them.
    void OpenWindows();
    // Every window closed and unloaded, before the battle goes.
    void CloseWindows();
    // The overlay map in place of the jump map, or back.
    void ToggleOverlayMap();
    // The battle camera and the drawing camera at `eye`, looking along `direction`.
    void PlaceCamera(engine::EngineFrame* drawing, const engine::Vector3& eye, const engine::Vector3& direction);

private:
    template <class Holder>
    using Install = QN_Util::ScopedInstall<Holder>;

    BattleViewLink link_;
    Install<decltype(shell::battleViewServices)> useLink_;
    BattleViewReaders readers_;
    Install<decltype(shell::mainCamera)> useCamera_;
    InGameWindowsLink windows_;
    Install<decltype(inGameWindows)> useWindows_;
    shell::InterfaceControllerClass stack_;
    Install<decltype(shell::interfaceController)> useStack_;
    shell::MouseState mouse_;
    Install<decltype(shell::mouseState)> useMouse_;
};

} // namespace benchbattle
