/*
 * Sets up the bottom panel's tests: squads are made first, then Open loads the panel over them and
 * runs a pass, and clicks go through the rig at layout positions.
 */
#include "tests/screens/InGamePanelTest.h"

#include "gamedata/DatabaseLookups.h"
#include "screens/InGamePanelLayout.h"
#include "shell/input/KeyCodes.h"

namespace screens::test {

PanelWindows::PanelWindows() {
    for (auto& window : windows) {
        window = std::make_unique<shell::GameWindowClass>(false);
    }
}

// Only records the call and sets the flag; tests compare the text exactly, as in "menu 958 477".
void PanelWindows::OpenOrdersMenuAt(std::int32_t x, std::int32_t y) {
    calls.push_back("menu " + std::to_string(x) + " " + std::to_string(y));
    windows[kOrdersMenu]->visible = true;
}

InGamePanelTest::InGamePanelTest() {
    input_.Initialize();
    machine_.BeAlone();
    Manager().phase = QN_Net::Event::kBattlePhase;
    options_->localSide = 0;
    options_->showOrdersMenu = false;
}

// The selection and camera mode outlive the fixture, so both are reset for the next test.
InGamePanelTest::~InGamePanelTest() {
    rig_.stack.ShutDown();
    panel_.Unload();
    Selection().Clear();
    TheCameraController.SetFreeMode();
}

battle::full_group& InGamePanelTest::Squad(battle::Side side, int men) {
    battle::full_group& group = NewGroup(side);
    // A group without a type gets no entry in the panel's list.
    group.type_index = RV_GameSystem::FindGroupIndex(battletest::kRifleSquad);
    NewTeam(group, men, battletest::kRifleman);
    return group;
}

void InGamePanelTest::Open() {
    panel_.Load();
    rig_.stack.Open(&panel_, 0);
    rig_.Pass();
}

void InGamePanelTest::HoldControl(bool held) {
    // The key stays down across clicks until a call with false.
    devices_.keyState[shell::KeyLeftControl] = held ? shell::DirectInputClass::kPressedBit : 0;
}

void InGamePanelTest::ClickEntry(std::int32_t entry) {
    const panel_layout::Point at = panel_layout::GroupEntryAt(entry);
    rig_.Click(at.x + 60, at.y + 5);
}

void InGamePanelTest::ClickSlot(std::int32_t slot) {
    const panel_layout::Point at = panel_layout::SoldierSlotAt(slot);
    rig_.Click(at.x + 50, at.y + 25);
}

} // namespace screens::test
