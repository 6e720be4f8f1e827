/*
 * Builds the panel's gadgets: the seven buttons, the entries of the local side's groups and the
 * twelve soldier slots. Small factory functions create a gadget with its rectangle and pictures,
 * and the Add methods place it relative to its entry or slot and put it in the gadget list. The
 * entries and slots keep references to their gadgets, since the number of pips varies and later
 * gadgets have no fixed index. AddButtons has to come first, because the buttons are looked up by
 * index, and AddWeaponPictures needs the weapon gadgets of all slots to exist.
 */
#include "screens/InGamePanel.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battleview/markers/OverlayMapView.h"
#include "gamedata/TypeTables.h"
#include "screens/InGamePanelLayout.h"
#include "shell/base/LocalSide.h"
#include "shell/widgets/Button.h"
#include "shell/widgets/Switch.h"

#include <algorithm>

namespace screens {
namespace {

using Rect = QN_Util::BitmapRect;
using namespace panel_layout;

constexpr const char* kClickSound = "ClickD.wav";
// The group type's icon number in its record.
constexpr int kIconNumberSlot = 18;

// The place of a picture in the span is the state that shows it. A null picture still counts
// towards the number of states but sets no bitmap, so the states after it keep their numbers.
QN_UI::Gadget* MakeGadget(const Rect& rect, std::span<const char* const> pictures, std::int32_t flags = 0) {
    auto* gadget = new QN_UI::Gadget();
    gadget->SetRect(rect);
    gadget->SetStateCount(static_cast<std::uint32_t>(pictures.size()));
    for (std::size_t state = 0; state < pictures.size(); ++state) {
        if (pictures[state] != nullptr) {
            gadget->SetStateBitmap(static_cast<std::uint32_t>(state), pictures[state], flags);
        }
    }
    return gadget;
}

QN_UI::Gadget* MakeEmpty(const Rect& rect) {
    // Starts with no states at all; the callers add them once they know which pictures apply.
    return MakeGadget(rect, {});
}

// A button or switch showing the picture in each of the states.
template <class Kind>
Kind* MakeButton(const Rect& rect, const char* picture, std::initializer_list<std::int32_t> states) {
    auto* button = new Kind();
    button->SetRect(rect);
    // The listed states share one picture, and a state left out gets none from here: the surrender
    // button is given its picture for StatePressed alone.
    for (const std::int32_t state : states) {
        button->SetStateBitmap(static_cast<std::uint32_t>(state), picture, 0);
    }
    button->SetClickSound(kClickSound);
    return button;
}

QN_Util::String IconName(const battle::full_group& group) {
    const RV_GameSystem::GroupRecord* type = battle::group_type(group.type_index);
    // An unknown type or a side other than 0 and 1 gives an empty name, which AddGroupEntries
    // takes as no icon. For example, side 0 with icon number 12 gives USGroupIcons\12.bmp.
    if (type == nullptr || (group.side != 0 && group.side != 1)) {
        return {};
    }
    return QN_Util::String(group.side == 0 ? "USGroupIcons\\" : "GEGroupIcons\\") +
           QN_Util::String::FromInt((*type)[kIconNumberSlot]) + ".bmp";
}

// The group's men, less the vehicle of a vehicle or gun group.
std::int32_t MenOf(const battle::full_group& group) {
    // The vehicle is included in soldier_count: a vehicle group with a count of 5 has 4 men. A
    // count of 0 would give -1, which the caller clamps to 0.
    return group.soldier_count - (group.is_vehicle_group() ? 1 : 0);
}

} // namespace

void InGamePanel::AddButtons() {
    using QN_UI::Switch;
    SetGadget(MakeButton<QN_UI::Button>(kSurrenderRect, kSurrenderPicture, {QN_UI::Button::StatePressed}), kSurrender);
    SetGadget(MakeButton<Switch>(kStartRect, kStartPicture,
                                 {Switch::StateOn, Switch::StateOnDisabled, Switch::StateOffDisabled}),
              kStart);
    auto* map =
        MakeButton<Switch>(kMapRect, kMapPicture, {Switch::StateOn, Switch::StateOnDisabled, Switch::StateOffDisabled});
    // The overlay map may already be showing when the panel loads, so the switch takes its state
    // from the map instead of starting off.
    map->SetState(OverlayMap().Shown() ? Switch::StateOn : Switch::StateOff);
    SetGadget(map, kMap);
    SetGadget(MakeButton<QN_UI::Button>(kBriefingRect, kBriefingPicture,
                                        {QN_UI::Button::StatePressed, QN_UI::Button::StateDisabled}),
              kBriefing);
    for (std::int32_t support = kAirSupport; support <= kNavalSupport; ++support) {
        // The support buttons follow one another in the enum, so the difference gives the place in
        // the layout arrays: kAirSupport gives 0 and kNavalSupport gives 2.
        const auto index = static_cast<std::size_t>(support - kAirSupport);
        SetGadget(MakeButton<QN_UI::Button>(kSupportRects[index], kSupportPictures[index],
                                            {QN_UI::Button::StateNormal, QN_UI::Button::StatePressed}),
                  static_cast<std::size_t>(support));
    }
    // Runs after the buttons are set because it finds them through GetGadget; a mission already
    // used up is then off from the start.
    DisableUsedSupport();
}

void InGamePanel::AddGroupEntries() {
    std::size_t listed = 0;
    for (battle::GroupIndex index = 0; index < battle::table_marks.groups; ++index) {
        const battle::full_group* group = battle::group_at(index);
        // The list holds 20 groups: any more of the side get no entry.
        if (group != nullptr && group->side == shell::GetLocalSide() && listed < groupList.size()) {
            // Groups are listed in table order without gaps, so entry 0 is the side's first group
            // and the unused entries at the end keep the kNone from Load.
            groupList[listed++] = index;
        }
    }
    // Calls a builder once for each of the 20 entries, so each pass adds one kind of gadget for
    // the whole list. An empty entry asks for group kNone, which is why the builders that read the
    // group test it for null.
    const auto each = [this](auto build) {
        for (std::int32_t entry = 0; entry < kGroupEntries; ++entry) {
            build(entry, groupEntries[static_cast<std::size_t>(entry)], battle::group_at(GroupOfEntry(entry)),
                  GroupEntryAt(entry));
        }
    };
    each([this](std::int32_t, GroupEntry& entry, const battle::full_group*, Point at) {
        entry.monitor = MakeGadget({at.x, at.y, at.x + 83, at.y + 31}, kGroupMonitorPictures);
        // The monitor is what HandleMouse reads for clicks. It starts disabled and hidden, and the
        // next pass turns it on only for an entry whose group has an icon name.
        entry.monitor->Disable();
        entry.monitor->Hide();
        AddGadget(entry.monitor.Get());
    });
    each([this](std::int32_t, GroupEntry& entry, const battle::full_group* group, Point at) {
        entry.icon = MakeEmpty({at.x, at.y, at.x + 38, at.y + 31});
        entry.icon->SetStateCount(1);
        if (const QN_Util::String name = group != nullptr ? IconName(*group) : QN_Util::String(); !name.IsEmpty()) {
            entry.icon->SetStateBitmap(0, name, 0);
            entry.monitor->Enable();
            entry.monitor->Show();
        }
        AddGadget(entry.icon.Get());
    });
    each([this](std::int32_t, GroupEntry& entry, const battle::full_group* group, Point at) {
        // A group of 15 men gets 12 pips and an empty entry gets none; the remaining places in
        // pips stay null, so code that reads them must check.
        const std::int32_t pips = group != nullptr ? std::clamp(MenOf(*group), 0, kPipsPerEntry) : 0;
        for (std::int32_t pip = 0; pip < pips; ++pip) {
            // Six pips to a row, each 6 wide with a gap of 1, and the second row 6 lower. Pip 8 is
            // the third of the second row, at x + 54 and y + 6. Two full rows end at y + 12, where
            // the status light begins.
            const std::int32_t x = at.x + 40 + 7 * (pip % 6);
            const std::int32_t y = at.y + 6 * (pip / 6);
            entry.pips[static_cast<std::size_t>(pip)] = MakeGadget({x, y, x + 6, y + 6}, kPipPictures);
            AddGadget(entry.pips[static_cast<std::size_t>(pip)].Get());
        }
    });
    each([this](std::int32_t, GroupEntry& entry, const battle::full_group*, Point at) {
        entry.orderIcon = MakeGadget({at.x + 61, at.y + 22, at.x + 83, at.y + 31}, kOrderIconPictures);
        AddGadget(entry.orderIcon.Get());
    });
    each([this](std::int32_t, GroupEntry& entry, const battle::full_group*, Point at) {
        entry.statusLight = MakeGadget({at.x + 38, at.y + 12, at.x + 83, at.y + 22}, kStatusLightPictures);
        AddGadget(entry.statusLight.Get());
    });
    each([this](std::int32_t, GroupEntry& entry, const battle::full_group*, Point at) {
        entry.warningLight = MakeGadget({at.x + 38, at.y + 22, at.x + 60, at.y + 31}, kWarningLightPictures);
        AddGadget(entry.warningLight.Get());
    });
    each([this](std::int32_t, GroupEntry& entry, const battle::full_group*, Point at) {
        // Both markers cover exactly the icon's rectangle and are drawn with a colour key, so the
        // icon stays visible through them. They start hidden; HighlightGroup shows and hides the
        // highlighter.
        const Rect icon{at.x, at.y, at.x + 38, at.y + 31};
        entry.selector = MakeGadget(icon, kSelectorPictures, kColourKeyed);
        entry.highlighter = MakeGadget(icon, kHighlighterPictures, kColourKeyed);
        for (QN_UI::Gadget* marker : {entry.selector.Get(), entry.highlighter.Get()}) {
            marker->Disable();
            marker->Hide();
            AddGadget(marker);
        }
    });
}

void InGamePanel::AddSoldierSlots() {
    const auto each = [this](auto build) {
        for (std::int32_t slot = 0; slot < kSoldierSlots; ++slot) {
            build(soldierSlots[static_cast<std::size_t>(slot)], SoldierSlotAt(slot));
        }
    };
    each([this](SoldierSlot& slot, Point at) {
        slot.monitor = MakeGadget({at.x, at.y, at.x + 105, at.y + 43}, kSoldierMonitorPictures);
        slot.monitor->Disable();
        AddGadget(slot.monitor.Get());
    });
    // Side 1 gets the Axis picture and any other side value the Allied one; the choice is made
    // once, as the slots show only the local side's soldiers.
    const QN_Util::String grenade = shell::GetLocalSide() == 1 ? kAxisGrenadePicture : kAlliedGrenadePicture;
    each([&](SoldierSlot& slot, Point at) {
        slot.morale = MakeGadget({at.x + 55, at.y + 9, at.x + 105, at.y + 19}, kMoraleLightPictures);
        slot.health = MakeGadget({at.x + 16, at.y + 9, at.x + 55, at.y + 19}, kHealthLightPictures);
        slot.rank = MakeEmpty({at.x, at.y, at.x + 9, at.y + 18});
        // The states run from 1 to kRankStates inclusive. State 0 is given no picture here, and
        // the same holds for the grenade and the weapon.
        for (std::int32_t state = 1; state <= kRankStates; ++state) {
            slot.rank->SetStateBitmap(static_cast<std::uint32_t>(state), RankPicture(state), 0);
        }
        slot.grenade = MakeEmpty({at.x + 67, at.y + 34, at.x + 89, at.y + 43});
        slot.grenade->SetStateBitmap(1, grenade, 0);
        slot.smokeGrenade = MakeGadget({at.x + 89, at.y + 34, at.x + 105, at.y + 43}, kSmokeGrenadePictures);
        slot.specialWeapon = MakeGadget({at.x + 40, at.y + 34, at.x + 66, at.y + 43}, kSpecialWeaponPictures);
        for (QN_UI::Gadget* gadget : {slot.morale.Get(), slot.health.Get(), slot.rank.Get(), slot.grenade.Get(),
                                      slot.smokeGrenade.Get(), slot.specialWeapon.Get()}) {
            AddGadget(gadget);
        }
    });
    each([this](SoldierSlot& slot, Point at) {
        slot.weapon = MakeEmpty({at.x, at.y + 19, at.x + 105, at.y + 34});
        AddGadget(slot.weapon.Get());
    });
    each([this](SoldierSlot& slot, Point at) {
        slot.ammunition = MakeGadget({at.x, at.y + 34, at.x + kAmmunitionIconRight, at.y + 43}, kAmmunitionPictures);
        AddGadget(slot.ammunition.Get());
    });
    // Has to follow the pass that creates the weapon gadgets, because it sets bitmaps on the
    // weapon of each slot without a null check.
    AddWeaponPictures();
}

void InGamePanel::AddWeaponPictures() {
    for (battle::SoldierIndex index = 0; index < battle::table_marks.soldiers; ++index) {
        const battle::soldier* member = battle::soldier_at(index);
        // Only the local side's soldiers appear in the slots, so the weapons of other sides need
        // no picture.
        if (member == nullptr || member->identity.side != shell::GetLocalSide()) {
            continue;
        }
        for (std::int32_t weaponSlot = 0; weaponSlot < battle::kWeaponSlots; ++weaponSlot) {
            if (battle::weapon_of_slot(*member, weaponSlot) == battle::kNone) {
                continue;
            }
            const std::int32_t number = member->weapon_entry_of_slot(weaponSlot);
            // A number already in the map has its picture in all slots, so each picture is set up
            // once however many soldiers carry that weapon.
            if (number == battle::kNone || weaponPictures.contains(number)) {
                continue;
            }
            // The state is taken before the number is added, so the first weapon gets 1 and state
            // 0 stays free. If numbers 7, 3 and 7 turn up in that order, 7 gets state 1, 3 gets
            // state 2 and the second 7 is skipped.
            const auto state = static_cast<std::int32_t>(weaponPictures.size()) + 1;
            weaponPictures.emplace(number, state);
            const QN_Util::String name = QN_Util::String("Guns\\") + QN_Util::String::FromInt(number) + ".bmp";
            // Each slot receives the picture under the same state, so one lookup in weaponPictures
            // holds for whichever slot shows the soldier.
            for (SoldierSlot& slot : soldierSlots) {
                slot.weapon->SetStateBitmap(static_cast<std::uint32_t>(state), name, 0);
            }
        }
    }
}

} // namespace screens
