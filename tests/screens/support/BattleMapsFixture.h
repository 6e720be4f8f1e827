#pragma once

#include "battle/CurrentSelection.h"
#include "battleview/CameraControllerClass.h"
#include "battleview/InGameWindows.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/DatabaseLookups.h"
#include "net/NetManager.h"
#include "screens/JumpMapScreen.h"
#include "screens/OverlayMapScreen.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "tests/battle/records/support/TestBattle.h"
#include "util/RefPtr.h"

namespace screenstest {

// The two battle maps as the program links them, with an orders menu that covers the screen when a test says so.
class MapWindows : public InGameWindows {
public:
    MapWindows(screens::JumpMapScreen& jump, screens::OverlayMapScreen& overlay) : jump_(jump), overlay_(overlay) {}
    shell::GameWindowClass* Find(Window window) const override {
        if (window == kJumpMap) {
            return &jump_;
        }
        return window == kOverlayMap ? &overlay_ : nullptr;
    }
    bool OrdersMenuCovers(std::int32_t /*x*/, std::int32_t /*y*/) const override { return menuCovers; }
    void ApplyMapRotation() override {
        jump_.ApplyRotation();
        overlay_.ApplyRotation();
    }

    bool menuCovers = false;

private:
    screens::JumpMapScreen& jump_;
    screens::OverlayMapScreen& overlay_;
};

// Both battle maps on a window stack of their own over a battle of the default data set, with options (the local
// side 0, the maps unturned, the jump map's switch on) and a network manager in the battle phase.
class BattleMapsFixture : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        manager_.phase = QN_Net::Event::kBattlePhase;
        options_->showJumpMap = true;
        options_->jumpMapRotation = 0;
        options_->localSide = 0;
        options_->allEnemiesVisible = false;
    }
    void TearDown() override {
        stack_.ShutDown();
        jump_.Unload();
        overlay_.Unload();
        overlay_.Forget();
        QN_AI::CurrentSelection.Clear();
        TheCameraController.SetFreeMode();
        BattleTest::TearDown();
    }

    // A group of the side's first sample type (or none) with its centre at (x, z).
    battle::full_group& Group(battle::Side side, float x, float z, bool typed = true) {
        battle::full_group& group = NewGroup(side);
        group.type_index = typed ? RV_GameSystem::FindGroupIndex(side == 0 ? 1 : 101) : battle::kNone;
        group.centre = {x, 0.0f, z};
        return group;
    }

    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    QN_Net::NetManager manager_;
    QN_Net::ActiveManager active_{manager_};
    shell::InterfaceControllerClass stack_;
    QN_Util::ScopedInstall<decltype(shell::interfaceController)> useStack_{shell::interfaceController, stack_};
    screens::JumpMapScreen jump_;
    screens::OverlayMapScreen overlay_;
    MapWindows windows_{jump_, overlay_};
    QN_Util::ScopedInstall<decltype(inGameWindows)> useWindows_{inGameWindows, windows_};
};

} // namespace screenstest
