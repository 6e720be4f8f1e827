#pragma once

#include "battle/CurrentSelection.h"
#include "battle/records/Soldier.h"
#include "battleview/CameraControllerClass.h"
#include "battleview/InGameWindows.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "gamedata/AIOptionsC.h"
#include "screens/InGamePanel.h"
#include "shell/input/DirectInputClass.h"
#include "shell/windows/InputControllerClass.h"
#include "tests/battle/records/support/TestBattle.h"
#include "tests/net/support/NetMachine.h"
#include "tests/screens/support/ScreenRig.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace screens::test {

// The battle's other windows as plain windows, with the orders menu opened at a point recorded as "menu x y", the
// overlay map's switch as "maps"; `menuCovers` says whether the orders menu lies under the mouse.
class PanelWindows : public InGameWindows {
public:
    PanelWindows();
    shell::GameWindowClass* Find(Window window) const override { return windows[window].get(); }
    bool OrdersMenuCovers(std::int32_t /*x*/, std::int32_t /*y*/) const override { return menuCovers; }
    void OpenOrdersMenuAt(std::int32_t x, std::int32_t y) override;
    void ToggleOverlayMap() override { calls.emplace_back("maps"); }

    std::array<std::unique_ptr<shell::GameWindowClass>, kWindowCount> windows;
    std::vector<std::string> calls;
    bool menuCovers = false;
};

// A bottom panel of its own over a battle without a world, on a window stack with the mouse, the Control keys, the
// options, the order placement, the input controller and one machine's network manager in single play.
class InGamePanelTest : public battletest::BattleTest {
protected:
    InGamePanelTest();
    ~InGamePanelTest() override;

    // A group of the side and of the data set's rifle squad type, with `men` riflemen.
    battle::full_group& Squad(battle::Side side, int men);
    // The panel loaded and opened.
    void Open();
    void HoldControl(bool held);
    // A click on the centre of group entry or soldier slot.
    void ClickEntry(std::int32_t entry);
    void ClickSlot(std::int32_t slot);
    QN_Net::NetManager& Manager() { return machine_.machine.manager; }
    template <class T>
    std::size_t Queued() const {
        return machine_.Queued<T>().size();
    }
    static QN_AI::SelectList& Selection() { return QN_AI::CurrentSelection; }

    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    ScreenRig rig_;
    shell::InputClass input_;
    shell::DirectInputClass devices_;
    shell::InputControllerClass controller_{&input_};
    PanelWindows windows_;
    OrderPlacementClass placement_;
    nettest::RoleMachine machine_;
    QN_Net::ActiveManager active_{machine_.machine.manager};
    InGamePanel panel_;

private:
    template <class Holder>
    using Install = QN_Util::ScopedInstall<Holder>;

    Install<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    Install<decltype(shell::inputClass)> useInput_{shell::inputClass, input_};
    Install<decltype(shell::directInputClass)> useDevices_{shell::directInputClass, devices_};
    Install<decltype(shell::inputController)> useController_{shell::inputController, controller_};
    Install<decltype(inGameWindows)> useWindows_{inGameWindows, windows_};
    Install<decltype(orderPlacement)> usePlacement_{orderPlacement, placement_};
};

} // namespace screens::test
