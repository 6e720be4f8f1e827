/*
 * Runs the battle's bottom panel: it builds and releases the gadgets, keeps the blink clock and
 * turns clicks into windows, network requests and support orders. Load fills groupList and
 * soldierSlots, which the click loops and the lookups between group and entry then read. Each
 * Update refreshes the support buttons, the group entries and the soldier slots. HandleMouse
 * passes button clicks to ButtonClicks and clicks on monitors to the group and soldier handlers,
 * and reports whether the mouse is over the panel.
 */
#include "screens/InGamePanel.h"

#include "ai/PlayerManager.h"
#include "battle/CurrentSelection.h"
#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "battleview/InGameWindows.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "net/NetManager.h"
#include "screens/InGamePanelLayout.h"
#include "shell/input/MouseState.h"
#include "shell/windows/InterfaceControllerClass.h"

#include <cmath>

namespace screens {
namespace {

using namespace panel_layout;

// The local player's slot: 1 on a network client, else 0.
std::int32_t LocalSlot() {
    // Without a player manager the local player counts as slot 0.
    return RVI::thePlayerManager != nullptr ? RVI::thePlayerManager->IsClient() : 0;
}

// Whether the local player still has a mission of the support button's kind.
bool SupportLeft(std::int32_t button) {
    const battle::scenario* battle = battle::scenario_instance;
    // With no battle each support mission counts as used up, so DisableUsedSupport turns all three
    // buttons off.
    if (battle == nullptr) {
        return false;
    }
    switch (button) {
        case InGamePanel::kAirSupport:
            return battle->has_strike_support(LocalSlot());
        case InGamePanel::kArtillerySupport:
            return battle->has_barrage_support(LocalSlot());
        default:
            return battle->has_smoke_support(LocalSlot());
    }
}

std::int32_t SupportOrderOf(std::int32_t button) {
    // Must stay in step with SupportLeft: the button that checks has_smoke_support there places
    // kNavalBarrage here.
    switch (button) {
        case InGamePanel::kAirSupport:
            return OrderPlacementClass::kAirAttack;
        case InGamePanel::kArtillerySupport:
            return OrderPlacementClass::kArtillery;
        default:
            return OrderPlacementClass::kNavalBarrage;
    }
}

void OpenWindow(InGameWindows::Window which) {
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    shell::GameWindowClass* window = BattleWindows().Find(which);
    if (stack != nullptr && window != nullptr) {
        stack->Open(window, 0);
    }
}

bool IsOpen(InGameWindows::Window which) {
    const shell::GameWindowClass* window = BattleWindows().Find(which);
    return window != nullptr && window->visible;
}

} // namespace

InGamePanel::InGamePanel() : Screen("InGamePanel", true, kInBattle, kLeavesScreenState) {
    groupList.fill(battle::kNone);
    soldierList.fill(battle::kNone);
}

void InGamePanel::Load() {
    if (loaded) {
        return;
    }
    // The order of the steps below matters. The lists are emptied before AddGroupEntries fills
    // groupList from the front, the buttons come first because their enum values are their gadget
    // indexes, and weaponPictures is emptied before AddSoldierSlots numbers the picture states
    // from its size.
    BeginLoad();
    SetPageBitmap(0, kPagePicture, 0);
    if (pages[0]) {
        pages[0]->destination = kArea;
        pages[0]->dirty = true;
    }
    distanceShown = false;
    distance = 0.0f;
    locked = false;
    blinkOn = false;
    blinkMs = 0;
    groupList.fill(battle::kNone);
    soldierList.fill(battle::kNone);
    AddButtons();
    selectionFrame = new QN_Util::Bitmap(kSelectionFramePicture, kColourKeyed, QN_Util::String());
    frameShown = false;
    weaponPictures.clear();
    if (battle::scenario_instance != nullptr && battle::table_marks.groups > 0) {
        AddGroupEntries();
    }
    AddSoldierSlots();
    // Entry 0 is filled whenever the local side has a group at all, so the panel starts with that
    // group added to the selection.
    if (groupList[0] != battle::kNone) {
        QN_AI::CurrentSelection.AddGroup(groupList[0]);
        RefreshSelectors();
    }
    RefreshGroupTexts();
    RefreshSoldierSlots();
    PlaceSelectionFrame();
    if (bottomPanelView.Get() != this) {
        bottomPanelView.Install(*this);
    }
    loaded = true;
}

void InGamePanel::Unload() {
    if (!loaded) {
        return;
    }
    // The panel stops being the bottom panel view before its tables are emptied, so no caller
    // reaches it through that view while the entries are going away.
    bottomPanelView.Remove(*this);
    GameWindowClass::Unload();
    weaponPictures.clear();
    ReleaseTables();
    selectionFrame.Reset();
    frameShown = false;
}

void InGamePanel::ReleaseTables() {
    // Drops the panel's own references to the gadgets and puts the lists back to kNone, the value
    // the lookups read as empty.
    groupList.fill(battle::kNone);
    soldierList.fill(battle::kNone);
    groupEntries = {};
    soldierSlots = {};
    groupText1 = {};
    groupText2 = {};
}

void InGamePanel::CancelPlacement() {
    if (OrderPlacementClass* placement = orderPlacement.Get(); placement != nullptr && placement->IsActive()) {
        placement->ClearMarkers();
    }
}

void InGamePanel::Toggle() {
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    if (stack == nullptr) {
        return;
    }
    if (visible) {
        stack->Close(this);
    } else {
        stack->Open(this, 0);
    }
}

void InGamePanel::ShowDistance(float length) {
    distanceShown = true;
    distance = length;
}

void InGamePanel::HighlightGroup(battle::GroupIndex group) {
    // An unlisted group gives kNoEntry, which equals no entry number, so the loop then hides each
    // highlighter.
    const std::int32_t shown = EntryOfGroup(group);
    for (std::int32_t entry = 0; entry < kGroupEntries; ++entry) {
        if (QN_UI::Gadget* highlighter = groupEntries[static_cast<std::size_t>(entry)].highlighter.Get()) {
            if (entry == shown) {
                highlighter->Show();
            } else {
                highlighter->Hide();
            }
        }
    }
}

std::int32_t InGamePanel::EntryOfGroup(battle::GroupIndex group) const {
    // Empty entries hold kNone themselves, so without this test a search for kNone would return
    // the first empty entry instead of kNoEntry.
    if (group == battle::kNone) {
        return kNoEntry;
    }
    for (std::int32_t entry = 0; entry < kGroupEntries; ++entry) {
        if (groupList[static_cast<std::size_t>(entry)] == group) {
            return entry;
        }
    }
    return kNoEntry;
}

battle::GroupIndex InGamePanel::GroupOfEntry(std::int32_t entry) const {
    return entry >= 0 && entry < kGroupEntries ? groupList[static_cast<std::size_t>(entry)] : battle::kNone;
}

void InGamePanel::DisableUsedSupport() {
    for (std::int32_t button = kAirSupport; button <= kNavalSupport; ++button) {
        QN_UI::Gadget* support = GetGadget(static_cast<std::size_t>(button));
        // A used-up mission never comes back: a disabled button stays so.
        if (support != nullptr && support->enabled && !SupportLeft(button)) {
            support->Disable();
        }
    }
}

void InGamePanel::Update(float step) {
    GameWindowClass::Update(step);
    blinkMs += static_cast<std::int32_t>(step * 1000.0f);
    // A long step can span several blinks: 800 ms from zero flips twice, which leaves blinkOn as
    // it was and carries 80 ms over to the next update.
    while (blinkMs >= kBlinkMs) {
        blinkOn = !blinkOn;
        blinkMs -= kBlinkMs;
    }
    DisableUsedSupport();
    UpdateGroupEntries();
    UpdateSoldierSlots();
}

bool InGamePanel::HandleMouse(float step) {
    // A false return leaves the click to whatever else handles the mouse.
    if (IsFading() || locked) {
        return false;
    }
    GameWindowClass::HandleMouse(step);
    const shell::MouseState* mouse = shell::mouseState.Get();
    const std::int32_t x = mouse != nullptr ? mouse->mouseX : lastMouseX;
    const std::int32_t y = mouse != nullptr ? mouse->mouseY : lastMouseY;
    // Both edges count as inside, so y 619 and y 768 belong to the panel and y 618 does not. The
    // result depends on the position alone, not on whether a gadget was clicked.
    const bool used = x >= kArea.left && x <= kArea.right && y >= kArea.top && y <= kArea.bottom;
    // Buttons hidden beneath the orders menu must not react to a click meant for the menu.
    if (!BattleWindows().OrdersMenuCovers(x, y)) {
        ButtonClicks();
    }
    for (std::int32_t entry = 0; entry < kGroupEntries; ++entry) {
        const QN_UI::Gadget* monitor = groupEntries[static_cast<std::size_t>(entry)].monitor.Get();
        // AddGroupEntries creates the monitors of all 20 entries or is not run at all, so the
        // first null one means there are none.
        if (monitor == nullptr) {
            break;
        }
        if (monitor->clicked) {
            OnGroupClicked(entry);
        }
    }
    for (std::int32_t slot = 0; slot < kSoldierSlots; ++slot) {
        const QN_UI::Gadget* monitor = soldierSlots[static_cast<std::size_t>(slot)].monitor.Get();
        if (monitor == nullptr) {
            break;
        }
        if (monitor->clicked) {
            OnSoldierSlotClicked(slot);
        }
    }
    return used;
}

void InGamePanel::ButtonClicks() {
    for (std::int32_t button = 0; button < kButtonCount; ++button) {
        QN_UI::Gadget* gadget = GetGadget(static_cast<std::size_t>(button));
        if (gadget == nullptr || !gadget->clicked) {
            continue;
        }
        QN_Net::NetManager* manager = QN_Net::TheNetManager;
        switch (button) {
            case kSurrender:
                // An order being placed is given up only when the pop-up is newly asked for; with
                // it already open the click changes nothing.
                if (!IsOpen(InGameWindows::kSurrenderPopUp)) {
                    OpenWindow(InGameWindows::kSurrenderPopUp);
                    CancelPlacement();
                }
                break;
            case kStart:
                if (manager != nullptr) {
                    manager->StartGame();
                }
                // The button goes off with the first click, so it does not send a second start
                // request.
                gadget->Disable();
                break;
            case kMap:
                BattleWindows().ToggleOverlayMap();
                break;
            case kBriefing:
                // The pause is requested before the window opens; the briefing window's own button
                // later asks for the matching unpause.
                if (manager != nullptr) {
                    manager->PauseGame();
                }
                if (!IsOpen(InGameWindows::kBriefing)) {
                    if (shell::GameWindowClass* menu = BattleWindows().Find(InGameWindows::kOrdersMenu);
                        menu != nullptr && menu->visible && shell::interfaceController.Get() != nullptr) {
                        shell::interfaceController.Get()->Close(menu);
                    }
                    CancelPlacement();
                    OpenWindow(InGameWindows::kBriefing);
                }
                break;
            default:
                // The markers of an earlier placement are cleared before the new mode is set, so
                // nothing of the old order carries over into the support order.
                CancelPlacement();
                if (OrderPlacementClass* placement = orderPlacement.Get()) {
                    placement->SetOrderMode(SupportOrderOf(button), nullptr);
                }
                break;
        }
    }
}

} // namespace screens
