/*
 * Runs the roster screen, where a player looks through either side's groups and awards medals to
 * his own men. Load builds the gadgets and selects the first group; HandleMouse then turns clicks
 * into a change of side, medal kind or group, an award, or the way back. The side on show is kept
 * as a player slot and worked out again on each use, while selectedCell, selectedGroup and
 * selectedType change together and decide what the rows and the drawing show. Back only starts a
 * delay and a fade, and Update changes to the debriefing when the delay ends.
 */
#include "screens/SoldierDetailScreen.h"

#include "ai/PlayerManager.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "net/MedalData.h"
#include "net/NetManager.h"
#include "screens/SoldierDetailLayout.h"
#include "screens/StaticScreens.h"
#include "shell/widgets/Switch.h"
#include "shell/widgets/TextEdit.h"

namespace screens {
namespace {

constexpr QN_Util::BitmapRect kFullScreen{0, 0, 1024, 768};
constexpr float kOpeningDelay = 1.0f;

// The local player's slot: 1 on a network client, else 0.
std::int32_t LocalSlot() {
    return RVI::thePlayerManager != nullptr ? RVI::thePlayerManager->IsClient() : 0;
}

// Without a player manager, slots and sides are taken as the same numbers, here and in SlotOfSide.
battle::Side SideOfSlot(std::int32_t slot) {
    return RVI::thePlayerManager != nullptr ? RVI::thePlayerManager->GetPlayerSide(slot) : slot;
}

std::int32_t SlotOfSide(battle::Side side) {
    return RVI::thePlayerManager != nullptr ? RVI::thePlayerManager->FindPlayerBySide(side) : side;
}

// Hiding goes with disabling because the two sides' icons share their rectangles, and a click must
// reach only the visible one.
void ShowGadget(QN_UI::Gadget* gadget, bool show) {
    if (gadget == nullptr) {
        return;
    }
    if (show) {
        gadget->Enable();
        gadget->Show();
    } else {
        gadget->Disable();
        gadget->Hide();
    }
}

} // namespace

SoldierDetailScreen::SoldierDetailScreen() : Screen("SoldierDetailScreen", false, kFrontEnd, kLeavesScreenState) {}

battle::Side SoldierDetailScreen::ShownSide() const {
    return SideOfSlot(shownSlot);
}

void SoldierDetailScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    medalKind = 0;
    delay = kOpeningDelay;
    SetPageBitmap(0, roster_layout::kPagePicture, 0);
    if (pages[0]) {
        pages[0]->destination = kFullScreen;
        pages[0]->dirty = true;
    }
    // Set before any gadget is made, since AddFixedGadgets already asks for the shown side to set
    // the switches.
    shownSlot = LocalSlot();
    AddFixedGadgets();
    BuildGroupIcons();
    BuildRows();
    AddFramesAndAwardAreas();
    LoadPictures();
    names = {};
    // ShowSide hides all selection frames, so the group is selected after it. SelectGroup also
    // needs the cells, frames, rows and weapon states built above.
    ShowSide(ShownSide());
    SelectGroup(0);
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

void SoldierDetailScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
    // The resets run even when the screen was not loaded. Clearing the handles lets go of the
    // gadgets and pictures held here.
    cells = {};
    frames = {};
    rows = {};
    names = {};
    rowCount = 0;
    selectedCell = -1;
    selectedGroup = battle::kNone;
    selectedType = -1;
    // The states belong to the row gadgets just dropped. If they stayed, the next BuildRows would
    // take those weapons as done and give the new gadgets no pictures.
    weaponStates.clear();
    medals = {};
    ribbons = {};
    blueBlock.Reset();
    greenBlock.Reset();
    redBlock.Reset();
    surrenderIcon.Reset();
}

void SoldierDetailScreen::ShowSide(battle::Side side) {
    for (battle::Side each = 0; each < kSides; ++each) {
        for (Cell& cell : cells[static_cast<std::size_t>(each)]) {
            ShowGadget(cell.icon.Get(), each == side);
        }
    }
    for (std::int32_t cell = 0; cell < kCells; ++cell) {
        ShowSelectionFrame(cell, false);
    }
}

// Checks everything before changing anything, so an empty cell or a side outside 0-1 leaves the
// present selection as it was.
void SoldierDetailScreen::SelectGroup(std::int32_t cell) {
    const battle::Side side = ShownSide();
    if (cell < 0 || cell >= kCells || side < 0 || side >= kSides) {
        return;
    }
    const Cell& chosen = cells[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)];
    if (chosen.group == battle::kNone || !chosen.icon) {
        return;
    }
    if (selectedCell >= 0) {
        ShowSelectionFrame(selectedCell, false);
    }
    ShowSelectionFrame(cell, true);
    selectedCell = cell;
    selectedGroup = chosen.group;
    const battle::full_group* group = battle::group_at(selectedGroup);
    // The type may be negative although the group exists; its men are still listed, and only the
    // details stay empty.
    selectedType = group != nullptr ? group->type_index : -1;
    FillRows();
    ShowGroupInfo(selectedType);
}

void SoldierDetailScreen::ShowSelectionFrame(std::int32_t cell, bool show) {
    if (cell < 0 || cell >= kCells) {
        return;
    }
    if (QN_UI::Gadget* frame = frames[static_cast<std::size_t>(cell)].Get()) {
        if (show) {
            frame->Show();
        } else {
            frame->Hide();
        }
    }
}

void SoldierDetailScreen::ChooseSide(battle::Side side) {
    if (ShownSide() == side) {
        return;
    }
    // Has to change before SelectGroup runs, which takes its side from the slot.
    shownSlot = SlotOfSide(side);
    SetSideSwitches(side);
    medalKind = 0;
    // A side without groups shows no rows of the side shown before.
    selectedCell = -1;
    selectedGroup = battle::kNone;
    selectedType = -1;
    FillRows();
    ShowGroupInfo(selectedType);
    ShowSide(side);
    // Does nothing when the side has no group, so the cleared selection above then stands.
    SelectGroup(0);
}

// The shown side's switch is turned on and disabled, so it can't be chosen again; the other one is
// off and ready for a click.
void SoldierDetailScreen::SetSideSwitches(battle::Side shown) {
    for (const battle::Side side : {0, 1}) {
        QN_UI::Gadget* choice = GetGadget(static_cast<std::size_t>(side == 0 ? kSide0 : kSide1));
        choice->SetState(side == shown ? QN_UI::Switch::StateOn : QN_UI::Switch::StateOff);
        if (side == shown) {
            choice->Disable();
        } else {
            choice->Enable();
        }
    }
}

void SoldierDetailScreen::ScrollDescription(bool down) {
    auto* description = static_cast<QN_UI::TextEdit*>(GetGadget(kDescription));
    const std::int32_t first = description->GetFirstLine();
    if (!down && first > 0) {
        description->SetFirstLine(first - 1);
    } else if (down && first < description->GetLineCount() - description->GetVisibleLineCount()) {
        description->SetFirstLine(first + 1);
    }
}

bool SoldierDetailScreen::HandleMouse(float step) {
    // Once Back is pressed or while a fade runs, no click is taken, so the selection can't change
    // on the way out.
    if (!TakesPresses()) {
        return false;
    }
    // The base handles the mouse first; the clicked flags are read after it.
    GameWindowClass::HandleMouse(step);
    for (std::int32_t index = 0; index < kFixedGadgets; ++index) {
        const QN_UI::Gadget* gadget = GetGadget(static_cast<std::size_t>(index));
        if (gadget == nullptr || !gadget->clicked) {
            continue;
        }
        switch (index) {
            case kSide0:
            case kSide1:
                ChooseSide(index == kSide0 ? 0 : 1);
                break;
            case kKindDown:
                // Adding one less than the number of kinds steps back without going negative: from
                // 0 it gives 5.
                medalKind = (medalKind + kMedalKinds - 1) % kMedalKinds;
                break;
            case kKindUp:
                medalKind = (medalKind + 1) % kMedalKinds;
                break;
            case kBack:
                Press(kBackAction, kBackDelay);
                break;
            case kDescriptionUp:
            case kDescriptionDown:
                ScrollDescription(index == kDescriptionDown);
                break;
            default:
                break;
        }
    }
    // Asked for only now, because a switch click above may have changed the side.
    const battle::Side side = ShownSide();
    for (std::int32_t cell = 0; side >= 0 && side < kSides && cell < kCells; ++cell) {
        const QN_UI::Gadget* icon = cells[static_cast<std::size_t>(side)][static_cast<std::size_t>(cell)].icon.Get();
        if (icon != nullptr && icon->clicked) {
            SelectGroup(cell);
        }
    }
    AwardClicks();
    return false;
}

void SoldierDetailScreen::AwardClicks() {
    // Only the local player awards, only from his own side's stock, and never the battle's own kind 5.
    if (shownSlot != LocalSlot() || medalKind < 0 || medalKind >= kWoundMedal) {
        return;
    }
    // Buttons of unused rows exist too, so the loop stops at the rows that hold a man.
    for (std::int32_t row = 0; row < rowCount; ++row) {
        const Row& shown = rows[static_cast<std::size_t>(row)];
        if (shown.award && shown.award->clicked) {
            Award(shown.soldier);
        }
    }
}

void SoldierDetailScreen::Award(battle::SoldierIndex index) {
    battle::scenario* battle = battle::scenario_instance;
    const battle::soldier* member = battle::soldier_at(index);
    if (battle == nullptr || member == nullptr) {
        return;
    }
    // The stock is that of the man's own side, taken from his record, and at least one medal of
    // the kind must be left.
    const battle::Side side = member->identity.side;
    if (side < 0 || side >= kSides || battle->medals_left(side, medalKind) < 1) {
        return;
    }
    // The battle state may refuse it (he holds one of the kind); the event goes out all the same, and the other
    // machine refuses it alike.
    battle->award_medal(side, index, medalKind, true);
    // Without a network manager the award stays on this machine.
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        manager->EnqueueEvent(new QN_Net::MedalData(LocalSlot(), index, medalKind));
    }
}

void SoldierDetailScreen::Update(float step) {
    // Kept from before the base Update, which may change the flag.
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    // The action is tested first, so the delay starts to count only after Back was pressed.
    if (action == kBackAction && DelayRanOut(firstAfterOpen, step)) {
        SwitchTo(debriefingScreen);
    }
}

} // namespace screens
