/*
 * Carries the state of the battle into the panel's gadgets and texts. The Refresh methods and
 * PlaceSelectionFrame rebuild what hangs on the current selection, while the Update methods
 * recompute icons and lights from the group and soldier records. They meet in soldierList:
 * RefreshSoldierSlots fills it with the primary group's men, and PlaceSelectionFrame and
 * UpdateSoldierSlots read it, so after a change of primary group it has to run before them.
 * Gadgets receive state numbers that index the picture tables of the layout header.
 */
#include "screens/InGamePanel.h"

#include "battle/CurrentSelection.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/ShellSoldier.h"
#include "battle/records/Soldier.h"
#include "battle/records/WeaponInstance.h"
#include "combat/GroupOrders.h"
#include "combat/WeaponChoice.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "screens/InGamePanelLayout.h"
#include "shell/base/LocalSide.h"
#include "shell/windows/InputControllerClass.h"

#include <array>

namespace screens {
namespace {

using namespace panel_layout;

// Order icon states by the group's order kind 0-8.
constexpr std::array<std::int32_t, 9> kOrderIconOfKind{1, 2, 3, 4, 5, 6, 8, 7, 7};
// Status light states by the group's morale state 0-5.
constexpr std::array<std::int32_t, 6> kStatusOfMorale{1, 2, 4, 3, 5, 3};
// Shown for a morale state outside 0-5.
constexpr std::int32_t kStatusUnknown = 3;
constexpr std::int32_t kStatusEnded = 5;
constexpr std::int32_t kStatusLost = 6;
// One past the living levels, whose seven values take states 1-7.
constexpr std::int32_t kMoraleDead = 8;
constexpr std::int32_t kMoraleLevels = 7;
constexpr std::int32_t kFragmentationKinds = 2;

template <std::size_t N>
std::int32_t StateOf(const std::array<std::int32_t, N>& table, std::int32_t value, std::int32_t otherwise) {
    // The range is tested before the cast; a negative value would otherwise turn into a huge
    // index.
    return value >= 0 && value < static_cast<std::int32_t>(N) ? table[static_cast<std::size_t>(value)] : otherwise;
}

// Skips a gadget that does not exist, so callers can pass theirs untested.
void SetState(const QN_Util::RefPtr<QN_UI::Gadget>& gadget, std::int32_t state) {
    if (gadget) {
        gadget->SetState(state);
    }
}

std::int32_t StatusLightOf(const battle::full_group& group) {
    // The equality matters for a group whose base strength is 0: at 0 of 0 it still shows its
    // morale, whereas 0 of 9 goes on to the ended or lost light.
    if (group.strength_points == group.base_strength_points || group.strength_points > 0) {
        return StateOf(kStatusOfMorale, group.orders.morale.state, kStatusUnknown);
    }
    return group.group_state == battle::full_group::kOutOfBattle ? kStatusEnded : kStatusLost;
}

// The life state doubles as the light's state; a value outside kFit to kDead turns the light off.
std::int32_t LifeStateLight(std::int32_t lifeState) {
    return lifeState >= battle::kFit && lifeState <= battle::kDead ? lifeState : 0;
}

// A member the panel lists: a man of the side this machine plays, not a vehicle or gun.
bool Listed(const battle::soldier& member) {
    return !member.is_vehicle() && member.identity.side == shell::GetLocalSide();
}

// The rank insignia's nation: the group type's formation (7 German formations: 4-7).
std::int32_t NationOf(const battle::full_group& group) {
    // The type lookup can fail, and the group then has no nation.
    const RV_GameSystem::GroupRecord* type = battle::group_type(group.type_index);
    return type != nullptr ? (*type)[RV_GameSystem::group_slot::kSubClass] : battle::kNone;
}

} // namespace

void InGamePanel::RefreshSelectors() {
    // Hiding all selectors first is what clears those of groups that have left the selection.
    for (GroupEntry& entry : groupEntries) {
        if (entry.selector) {
            entry.selector->Hide();
        }
    }
    for (const battle::GroupIndex group : QN_AI::CurrentSelection.GetGroups()) {
        // A selected group may have no entry on the panel; it is passed over.
        if (const std::int32_t entry = EntryOfGroup(group); entry != kNoEntry) {
            if (const auto& selector = groupEntries[static_cast<std::size_t>(entry)].selector) {
                selector->Show();
            }
        }
    }
}

void InGamePanel::RefreshGroupTexts() {
    const battle::full_group* group = QN_AI::CurrentSelection.GetSelectedGroup();
    // Both texts are emptied when no group is selected, so none of the last group's names remain.
    groupText1 = group != nullptr ? RV_GameSystem::GroupDatabase::GetName(group->type_index) : QN_Util::String();
    groupText2 = group != nullptr ? RV_GameSystem::GroupDatabase::GetGroupName(group->type_index) : QN_Util::String();
}

void InGamePanel::RefreshSoldierSlots() {
    // Without a primary group every slot is empty.
    const battle::full_group* group = QN_AI::CurrentSelection.GetSelectedGroup();
    std::size_t filled = 0;
    // Unlisted members are skipped without using up a slot, so the men are packed from slot 0: a
    // vehicle followed by three listed men fills slots 0-2. Members beyond the last slot are
    // dropped.
    for (const battle::soldier* member = group != nullptr ? group->first_soldier : nullptr;
         member != nullptr && filled < soldierList.size(); member = member->next_in_group) {
        if (Listed(*member)) {
            soldierList[filled++] = member->identity.soldier_index;
        }
    }
    // Clears what a larger group shown earlier left in the remaining slots.
    for (std::size_t slot = filled; slot < soldierList.size(); ++slot) {
        soldierList[slot] = battle::kNone;
    }
    const std::int32_t nation = group != nullptr ? NationOf(*group) : battle::kNone;
    for (std::size_t slot = 0; slot < soldierList.size(); ++slot) {
        SoldierSlot& shown = soldierSlots[slot];
        const battle::soldier* member = battle::soldier_at(soldierList[slot]);
        if (shown.monitor) {
            if (member != nullptr) {
                shown.monitor->Enable();
            } else {
                shown.monitor->Disable();
            }
            shown.monitor->SetState(member != nullptr ? 1 : 0);
        }
        // Cleared first so that an empty slot does not keep the previous man's name.
        shown.name = {};
        if (member != nullptr) {
            shown.name = member->get_name(shown.name).ToUpper();
        }
        // The first rating is used as the rank. RankState answers 0 for a nation or rank out of
        // range, which leaves the card without insignia.
        SetState(shown.rank, member != nullptr ? RankState(nation, member->facts.ratings[0]) : 0);
    }
    shell::InputControllerClass* input = shell::inputController.Get();
    battle::soldier* selected = QN_AI::CurrentSelection.GetSelectedSoldier();
    if (input != nullptr && group != nullptr && selected != nullptr) {
        // For a vehicle group the controller is given the group's first member, whichever man is
        // selected; otherwise it gets the selected soldier.
        battle::soldier* handed =
            group->is_vehicle_group() && group->first_soldier != nullptr ? group->first_soldier : selected;
        input->SetGroup(battle::shell_handle(handed));
    }
}

void InGamePanel::PlaceSelectionFrame() {
    const battle::SoldierIndex selected = QN_AI::CurrentSelection.GetSelectedSoldierIndex();
    // Reset before the search, so the frame disappears when the selected index is on none of the
    // cards.
    frameShown = false;
    for (std::int32_t slot = 0; slot < kSoldierSlots; ++slot) {
        if (soldierList[static_cast<std::size_t>(slot)] != selected) {
            continue;
        }
        const Point at = SoldierSlotAt(slot);
        if (selectionFrame) {
            // The frame is 111 by 49 pixels and starts two pixels outside the card's corner; for
            // slot 0 it is {588, 627, 699, 676}.
            selectionFrame->destination = {at.x - 2, at.y - 2, at.x + 109, at.y + 47};
            selectionFrame->dirty = true;
        }
        frameShown = true;
        return;
    }
}

void InGamePanel::UpdateGroupEntries() {
    for (std::size_t entry = 0; entry < groupEntries.size(); ++entry) {
        const battle::full_group* group = battle::group_at(groupList[entry]);
        GroupEntry& shown = groupEntries[entry];
        if (group == nullptr) {
            continue;
        }
        // An order kind outside 0-8 gives state 0, no icon.
        SetState(shown.orderIcon, StateOf(kOrderIconOfKind, combat::shown_order_kind(*group), 0));
        SetState(shown.statusLight, StatusLightOf(*group));
        // Follows blinkOn, so this method has to run again after each flip of it for the light to
        // blink.
        SetState(shown.warningLight, group->under_fire != 0 && blinkOn ? 1 : 0);
        std::size_t pip = 0;
        for (const battle::soldier* member = group->first_soldier; member != nullptr && pip < shown.pips.size();
             member = member->next_in_group) {
            // The pip index advances for listed men alone, so a vehicle at the head of the group
            // leaves no gap in the row.
            if (Listed(*member)) {
                SetState(shown.pips[pip++], LifeStateLight(member->life_state));
            }
        }
    }
}

void InGamePanel::UpdateSoldierSlots() {
    for (std::size_t slot = 0; slot < soldierSlots.size(); ++slot) {
        SoldierSlot& shown = soldierSlots[slot];
        const battle::soldier* member = battle::soldier_at(soldierList[slot]);
        if (member == nullptr) {
            // The card's monitor, name and rank are not reset here; RefreshSoldierSlots sees to
            // them.
            for (const auto* gadget : {&shown.morale, &shown.health, &shown.grenade, &shown.smokeGrenade,
                                       &shown.specialWeapon, &shown.weapon, &shown.ammunition}) {
                SetState(*gadget, 0);
            }
            continue;
        }
        // Death is tested first, since a dead man's record may still hold a level. Living levels
        // 0-6 become states 1-7, and a level outside them shows no light.
        const std::int32_t morale = member->life_state == battle::kDead ? kMoraleDead
                                    : member->morale_level >= 0 && member->morale_level < kMoraleLevels
                                        ? member->morale_level + 1
                                        : 0;
        SetState(shown.morale, morale);
        SetState(shown.health, LifeStateLight(member->life_state));
        const auto& thrown = member->ammunition[battle::kThrownSlot];
        bool grenades = false;
        // One grenade picture stands for the first two thrown kinds together; a round of either
        // lights it. Smoke has its own gadget below.
        for (std::int32_t kind = 0; kind < kFragmentationKinds; ++kind) {
            grenades = grenades || thrown[static_cast<std::size_t>(kind)] > 0;
        }
        SetState(shown.grenade, grenades ? 1 : 0);
        SetState(shown.smokeGrenade, thrown[battle::kSmokeKind] > 0 ? 1 : 0);
        SetState(shown.specialWeapon, combat::has_special_weapon(*member) ? 1 : 0);
        const std::int32_t weaponSlot = member->slot_in_use(battle::kNone);
        const std::int32_t number =
            weaponSlot == battle::kNone ? battle::kNone : member->weapon_entry_of_slot(weaponSlot);
        // weaponPictures maps a weapon number to the gadget's state. A lookup with find adds no
        // entry for an unknown number, which shows no picture.
        const auto picture = weaponPictures.find(number);
        SetState(shown.weapon, picture != weaponPictures.end() ? picture->second : 0);
        const std::int32_t kind = member->kind_in_use();
        // Shifted by one because state 0 is the blank picture: kind 1 takes state 2, HE.
        SetState(shown.ammunition, battle::valid_ammunition_kind(kind) ? kind + 1 : 0);
    }
}

} // namespace screens
