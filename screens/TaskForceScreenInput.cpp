/*
 * Turns a frame's mouse input into changes of the working lists, the scroll positions and the
 * panel. HandleMouse lets the base class run first, then reads the gadgets' click flags: side
 * switches, revert, Back, Next, then the lists and the arrows. Left clicks trade groups for the
 * local slot alone, while right clicks just show a group. Both lists translate the cursor to an
 * entry through LineUnderCursor, which adds the list's scroll top to the line on screen.
 */
#include "screens/TaskForceScreen.h"

#include "ai/PlayerManager.h"
#include "screens/TaskForcePurchase.h"
#include "shell/input/MouseState.h"
#include "shell/widgets/TextEdit.h"

#include <cstddef>

namespace screens {
std::int32_t TaskForceScreen::LineUnderCursor(std::int32_t top, std::int32_t lineCount) const {
    const shell::MouseState* mouse = shell::mouseState.Get();
    const std::int32_t y = mouse != nullptr ? mouse->mouseY : lastMouseY;
    // With top 21, y 270 gives (270 - 234) / 17 = 2 and so entry 23.
    const std::int32_t line = (y - kListTop) / kLineHeight;
    // The first test is needed because integer division rounds towards zero: y 230 gives -4 / 17 =
    // 0 and would pass as the first line.
    if (y < kListTop || line >= kRows || top + line >= lineCount) {
        return -1;
    }
    return top + line;
}

bool TaskForceScreen::HandleMouse(float step) {
    if (!TakesPresses()) {
        return false;
    }
    GameWindowClass::HandleMouse(step);
    const RVI::CPlayerManager* players = RVI::thePlayerManager;
    for (const std::int32_t side : {kAlliedSide, kAxisSide}) {
        const QN_UI::Gadget* sideSwitch = GetGadget(side == kAlliedSide ? kAlliesSwitch : kAxisSwitch);
        // A switch counts only if its side is not the viewed one and a player holds that side,
        // since the slot found becomes the viewed slot.
        if (sideSwitch != nullptr && sideSwitch->clicked && players != nullptr &&
            players->GetPlayerSide(viewedSlot) != side && players->FindPlayerBySide(side) >= 0) {
            SetViewedSlot(players->FindPlayerBySide(side));
            ShowFirstGroup();
        }
    }
    if (GetGadget(kRevert)->clicked) {
        // The list positions, the panel and Next stay; Next follows the reverted force at once, so that a force
        // reverted to none or to too many cannot be sent.
        CopyFromPlayers(SkippedSlot());
        UpdateNext();
    }
    if (GetGadget(kBack)->clicked) {
        Press(kBackAction, kActionDelay);
    }
    if (GetGadget(kNext)->clicked) {
        PressNext();
    }
    HandleListClicks();
    HandleScrollClicks();
    return false;
}

void TaskForceScreen::HandleListClicks() {
    const auto slot = static_cast<std::size_t>(viewedSlot);
    if (slot >= forces.points.size()) {
        return;
    }
    RVI::GroupList& available = forces.available[slot];
    RVI::GroupList& chosen = forces.chosen[slot];
    const bool local = viewedSlot == LocalSlot();
    const QN_UI::Gadget* availableArea = GetGadget(kAvailableList);
    // The panel shows the group last clicked on the lists: bought, returned or too dear.
    if (availableArea->clicked && local) {
        const std::int32_t index = LineUnderCursor(availableTop, available.GetCount());
        if (index >= 0) {
            // The type is read before BuyGroup, which can take the last group of the entry and
            // leave the index pointing at another one.
            ShowGroupInfo(available.GetEntry(index).groupType);
            BuyGroup(forces, viewedSlot, index);
            // If the list shrinks from 23 entries to 22 with top 1, top returns to 0 and the 22
            // rows stay filled.
            availableTop = TopWithin(availableTop, kRows, available.GetCount());
            UpdateNext();
        }
    } else if (availableArea->rightClicked) {
        const std::int32_t index = LineUnderCursor(availableTop, available.GetCount());
        if (index >= 0) {
            ShowGroupInfo(available.GetEntry(index).groupType);
        }
    }
    const QN_UI::Gadget* chosenArea = GetGadget(kChosenList);
    if (chosenArea->clicked && local) {
        const std::int32_t index = LineUnderCursor(chosenTop, chosen.GetCount());
        if (index >= 0) {
            ShowGroupInfo(chosen.GetEntry(index).groupType);
            // The player manager still holds the force from before the purchase, as these clicks
            // change just the copies; it tells bought groups from earlier ones.
            const RVI::GroupList* before =
                RVI::thePlayerManager != nullptr ? RVI::thePlayerManager->GetPlayerGroups(viewedSlot) : nullptr;
            ReturnGroup(forces, viewedSlot, index, before);
            chosenTop = TopWithin(chosenTop, kRows, chosen.GetCount());
            UpdateNext();
        }
    } else if (chosenArea->rightClicked) {
        const std::int32_t index = LineUnderCursor(chosenTop, chosen.GetCount());
        if (index >= 0) {
            ShowGroupInfo(chosen.GetEntry(index).groupType);
        }
    }
}

void TaskForceScreen::HandleScrollClicks() {
    const auto slot = static_cast<std::size_t>(viewedSlot);
    const std::int32_t availableLines = slot < forces.available.size() ? forces.available[slot].GetCount() : 0;
    const std::int32_t chosenLines = slot < forces.chosen.size() ? forces.chosen[slot].GetCount() : 0;
    if (GetGadget(kAvailableUp)->clicked) {
        availableTop = PageUp(availableTop, kRows);
    }
    if (GetGadget(kAvailableDown)->clicked) {
        availableTop = PageDown(availableTop, kRows, availableLines);
    }
    if (GetGadget(kChosenUp)->clicked) {
        chosenTop = PageUp(chosenTop, kRows);
    }
    if (GetGadget(kChosenDown)->clicked) {
        chosenTop = PageDown(chosenTop, kRows, chosenLines);
    }
    auto* description = static_cast<QN_UI::TextEdit*>(GetGadget(kPanelDescription));
    if (GetGadget(kDescriptionUp)->clicked && description->GetFirstLine() > 0) {
        description->SetFirstLine(description->GetFirstLine() - 1);
    }
    // Stops with the last line at the bottom: 10 lines with 6 visible let the first line reach 4.
    if (GetGadget(kDescriptionDown)->clicked &&
        description->GetFirstLine() < description->GetLineCount() - description->GetVisibleLineCount()) {
        description->SetFirstLine(description->GetFirstLine() + 1);
    }
}

} // namespace screens
