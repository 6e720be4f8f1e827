#pragma once

#include "battle/CurrentSelection.h"
#include "battleview/InGameWindows.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "gamedata/AIOptionsC.h"
#include "net/NetManager.h"
#include "tests/battle/records/support/TestBattle.h"
#include "tests/net/support/NetMachine.h"
#include "tests/screens/support/ScreenRig.h"
#include "util/RefPtr.h"

#include <array>
#include <memory>

namespace screens::test {

// The battle's windows that the windows under test ask about (the bottom panel is open or not), as plain windows.
class PlainBattleWindows : public InGameWindows {
public:
    PlainBattleWindows() {
        for (auto& window : windows) {
            window = std::make_unique<shell::GameWindowClass>(false);
        }
    }
    shell::GameWindowClass* Find(Window window) const override { return windows[window].get(); }

    std::array<std::unique_ptr<shell::GameWindowClass>, kWindowCount> windows;
};

// A battle for the battle's windows: one group of side 0 with four soldiers, selected; this machine's network manager
// alone in the battle phase; the options, the order placement, the window stack, the mouse and the keyboard.
class BattleWindowTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        machine_.BeAlone();
        Manager().phase = QN_Net::Event::kBattlePhase;
        group_ = &NewGroup();
        NewTeam(*group_, 4);
        QN_AI::CurrentSelection = QN_AI::SelectList(group_->group_index);
    }
    void TearDown() override {
        rig_.stack.ShutDown();
        QN_AI::CurrentSelection.Clear();
        BattleTest::TearDown();
    }

    QN_Net::NetManager& Manager() { return machine_.machine.manager; }
    template <class T>
    std::size_t Queued() const {
        return machine_.Queued<T>().size();
    }
    // A press and release of the second mouse button within one pass, as the input tables report it.
    void RightClick() {
        keyboard_.input.Buttons()->Press(1, rig_.mouse.mouseX, rig_.mouse.mouseY);
        rig_.Pass();
        keyboard_.input.Buttons()->Release(1);
        keyboard_.input.Buttons()->ResetStep();
    }

    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    nettest::RoleMachine machine_;
    QN_Net::ActiveManager active_{machine_.machine.manager};
    OrderPlacementClass placement_;
    QN_Util::ScopedInstall<decltype(orderPlacement)> usePlacement_{orderPlacement, placement_};
    PlainBattleWindows windows_;
    QN_Util::ScopedInstall<decltype(inGameWindows)> useWindows_{inGameWindows, windows_};
    ScreenRig rig_;
    ScreenKeyboard keyboard_;
    battle::full_group* group_ = nullptr;
};

} // namespace screens::test
