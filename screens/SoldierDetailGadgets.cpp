/*
 * Builds the roster's gadgets during a load and refills them whenever another group is selected.
 * The fixed gadgets are looked up later by their index in the window, so they are added first and
 * in a set order; icons, rows, frames and award areas follow and are reached through the handles
 * kept in cells, rows and frames. BuildRows also records in weaponStates which gadget state shows
 * which weapon, and FillRows depends on that map. Pictures drawn by hand are loaded last and
 * shared by all rows.
 */
#include "screens/SoldierDetailScreen.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "screens/FrontEndButtons.h"
#include "screens/InGamePanelLayout.h"
#include "screens/MapGroups.h"
#include "screens/MapPictures.h"
#include "screens/SoldierDetailLayout.h"
#include "shell/widgets/Button.h"
#include "shell/widgets/Switch.h"
#include "shell/widgets/TextEdit.h"
#include "util/2d/TextureFlags.h"
#include "util/2d/UtilLibrary.h"

#include <algorithm>
#include <initializer_list>

namespace screens {
namespace {

using namespace roster_layout;
using QN_UI::Button;
using QN_UI::GadgetRect;
using QN_UI::Switch;
using QN_UI::TextEdit;

constexpr const char* kClickB = "ClickB.wav";
constexpr float kTextScale = 0.3f;
constexpr std::int32_t kOpaque = 255;
// The group type's icon number in its record.
constexpr int kIconNumberSlot = 18;
// The number of men shown stops here, in step with the twelve soldier rows 0-11.
constexpr std::int32_t kMostMen = 12;

// Gives the one picture to each listed state; a state not listed gets none here. The widget comes
// back as a raw pointer, which the callers pass straight to AddGadget.
template <class Widget>
Widget* MakeWidget(const GadgetRect& rect, const char* picture, std::initializer_list<std::int32_t> states,
                   const char* clickSound) {
    auto* widget = new Widget();
    widget->SetRect(rect);
    for (const std::int32_t state : states) {
        widget->SetStateBitmap(static_cast<std::uint32_t>(state), picture, kPlainPicture);
    }
    widget->SetClickSound(clickSound);
    return widget;
}

// The same rectangle serves as the gadget's area and as its text box. The gadget is disabled
// because these texts are only displayed; the description is scrolled by its own two buttons.
TextEdit* MakeText(const GadgetRect& box, std::int32_t alignment) {
    auto* text = new TextEdit();
    text->SetRect(box);
    text->SetBoxRect(box);
    text->SetFont(QN_Util::DefaultFontLargeBold.Get());
    text->SetScale(kTextScale);
    text->SetColour(0, 0, 0, kOpaque);
    text->SetAlignment(alignment);
    text->Disable();
    return text;
}

// The caller sets the pictures. A state left without one stands for nothing to show, as state 0
// does for the rank and weapon gadgets.
QN_UI::Gadget* MakeStates(const GadgetRect& rect, std::int32_t states) {
    auto* gadget = new QN_UI::Gadget();
    gadget->SetRect(rect);
    gadget->SetStateCount(static_cast<std::uint32_t>(states));
    return gadget;
}

// A field of the group type's record; 0 outside the table.
std::int32_t TypeField(std::int32_t groupType, int slot) {
    const RV_GameSystem::GroupRecord* type = battle::group_type(groupType);
    return type != nullptr ? (*type)[slot] : 0;
}

// Icon number 12 gives USGroupIcons\12.bmp for side 0 and GEGroupIcons\12.bmp for any other side.
// A type outside the table yields number 0.
QN_Util::String IconPicture(const battle::full_group& group) {
    return QN_Util::String(group.side == 0 ? "USGroupIcons\\" : "GEGroupIcons\\") +
           QN_Util::String::FromInt(TypeField(group.type_index, kIconNumberSlot)) + ".bmp";
}

// The weapon a row shows: his first slot's, else his second's; -1 with neither.
std::int32_t ShownWeapon(const battle::soldier& member, std::int32_t& slot) {
    // `slot` is also a result: it stays at the slot that held the weapon and ends as 2 when
    // neither did, so callers may use it only after checking the returned row.
    for (slot = 0; slot < 2; ++slot) {
        if (const std::int32_t row = battle::weapon_of_slot(member, slot); row != battle::kNone) {
            return row;
        }
    }
    return battle::kNone;
}

} // namespace

// The order of the AddGadget calls is a contract: HandleMouse, ShowGroupInfo, ScrollDescription
// and SetSideSwitches find these gadgets by index. A new gadget put in between shifts all that
// follow.
void SoldierDetailScreen::AddFixedGadgets() {
    for (const battle::Side side : {0, 1}) {
        const std::int32_t left = side == 0 ? 800 : 868;
        const char* picture = side == 0 ? "Gizmos\\Side_Selection_0.bmp" : "Gizmos\\Side_Selection_1.bmp";
        auto* choice =
            MakeWidget<Switch>({left, 180, left + 50, 229}, picture, {Switch::StateOn, Switch::StateOnDisabled}, "");
        AddGadget(choice);
    }
    AddGadget(MakeWidget<Button>({64, 400, 99, 428}, "Gizmos\\Scroll_Arrow_L.bmp", {Button::StatePressed}, kClickB));
    AddGadget(MakeWidget<Button>({101, 400, 136, 428}, "Gizmos\\Scroll_Arrow_R.bmp", {Button::StatePressed}, kClickB));
    AddGadget(MakeFrontEndButton({269, 665, 351, 708}, "Gizmos\\Back_Arrow.bmp", true));
    AddGadget(MakeFrontEndButton({981, 496, 1006, 532}, "Gizmos\\Scroll_Arrow_Up.bmp", false));
    AddGadget(MakeFrontEndButton({981, 534, 1006, 570}, "Gizmos\\Scroll_Arrow_Down.bmp", false));
    // Group name, number of men and description. ShowGroupInfo casts what it finds at their
    // indices to TextEdit without testing the type, so they must remain TextEdits.
    AddGadget(MakeText({839, 459, 958, 471}, TextEdit::AlignLeft));
    AddGadget(MakeText({850, 471, 863, 479}, TextEdit::AlignRight));
    AddGadget(MakeText({803, 488, 962, 612}, TextEdit::AlignLeft));
    // One state per nation, so the nation number can be used directly as the state. The flag stays
    // hidden until a group with a type is shown.
    QN_UI::Gadget* flag = MakeStates({930, 463, 962, 482}, kNations);
    for (std::int32_t nation = 0; nation < kNations; ++nation) {
        flag->SetStateBitmap(static_cast<std::uint32_t>(nation), kFlagPictures[static_cast<std::size_t>(nation)],
                             kPlainPicture);
    }
    flag->Hide();
    AddGadget(flag);
    // This needs both switches in place, since it fetches them by index.
    SetSideSwitches(ShownSide());
}

// Both sides' icons are created in one pass over the battle's groups, each side counting its own
// cells. The two sets lie on the same rectangles; ShowSide later leaves just one of them visible
// and clickable.
void SoldierDetailScreen::BuildGroupIcons() {
    std::array<std::size_t, kSides> filled{};
    const std::int32_t count = BattleGroupCount();
    for (battle::GroupIndex index = 0; index < count; ++index) {
        const battle::full_group* group = battle::group_at(index);
        // The side indexes the arrays below, so any value but 0 or 1 has to be dropped here.
        if (group == nullptr || (group->side != 0 && group->side != 1)) {
            continue;
        }
        const auto side = static_cast<std::size_t>(group->side);
        // A side holds 20 cells; the purchase never buys more groups, and any past them are left out.
        if (filled[side] >= static_cast<std::size_t>(kCells)) {
            continue;
        }
        // Each side's cells fill from 0 without gaps, whatever the mix of groups. If the sides
        // come as 0, 1, 0, the third group gets cell 1 of side 0. Cell 0 is therefore taken
        // whenever a side has a group, which SelectGroup(0) relies on.
        const auto cell = static_cast<std::int32_t>(filled[side]++);
        Cell& held = cells[side][static_cast<std::size_t>(cell)];
        held.group = index;
        // A group without a type keeps its place in the grid, selectable for its men, with no icon to show.
        const QN_Util::String picture = group->type_index != battle::kNone ? IconPicture(*group) : QN_Util::String();
        held.icon = MakePictureGadget(CellRect(cell), picture, kPlainPicture, true);
        AddGadget(held.icon.Get());
    }
}

// Works in passes: backgrounds and ranks, empty weapon gadgets, one weapon state for each
// different weapon in the battle, and last the weapon rectangles. Any row can then show any man by
// a change of state, with no picture loaded on selection.
void SoldierDetailScreen::BuildRows() {
    for (std::int32_t i = 0; i < kRows; ++i) {
        const Point at = RowOrigin(i);
        Row& row = rows[static_cast<std::size_t>(i)];
        row.background = MakePictureGadget({at.x, at.y, at.x + 560, at.y + 29}, kRowPicture, kPlainPicture, false);
        AddGadget(row.background.Get());
        // The extra state is 0, for a man whose nationality has no insignia.
        row.rank = MakeStates({at.x + 4, at.y + 5, at.x + 13, at.y + 23}, 1 + panel_layout::kRankStates);
        for (std::int32_t state = 1; state <= panel_layout::kRankStates; ++state) {
            row.rank->SetStateBitmap(static_cast<std::uint32_t>(state), panel_layout::RankPicture(state),
                                     kPlainPicture);
        }
        AddGadget(row.rank.Get());
    }
    for (Row& row : rows) {
        row.weapon = MakeStates({0, 0, 0, 0}, 1);
        AddGadget(row.weapon.Get());
    }
    // All soldiers are searched, not just one side's, because the rows serve both. If the men
    // carry weapon rows 12, 30 and 12, then 12 becomes state 1, 30 becomes state 2 and the third
    // man adds nothing.
    for (battle::SoldierIndex index = 0; index < battle::table_marks.soldiers; ++index) {
        const battle::soldier* member = battle::soldier_at(index);
        std::int32_t slot = 0;
        // An empty record or a vehicle counts as no weapon and is skipped below, so `member` is
        // valid wherever the picture name is built.
        const std::int32_t weapon = member != nullptr && !member->is_vehicle() ? ShownWeapon(*member, slot) : -1;
        if (weapon == battle::kNone || weaponStates.contains(weapon)) {
            continue;
        }
        // Taken before the insertion, so numbering starts at 1 and state 0 remains free for no
        // weapon.
        const auto state = static_cast<std::int32_t>(weaponStates.size()) + 1;
        weaponStates.emplace(weapon, state);
        // The file is named after the entry of the slot that ShownWeapon found, while the map's
        // key is the weapon row.
        const QN_Util::String picture =
            QN_Util::String("Guns\\") + QN_Util::String::FromInt(member->weapon_entry_of_slot(slot)) + ".bmp";
        for (Row& row : rows) {
            row.weapon->SetStateBitmap(static_cast<std::uint32_t>(state), picture, kPlainPicture);
        }
    }
    for (std::int32_t i = 0; i < kRows; ++i) {
        const Point at = RowOrigin(i);
        QN_UI::Gadget& weapon = *rows[static_cast<std::size_t>(i)].weapon;
        weapon.SetState(0);
        // Row 0 starts at 214, 253, which puts its weapon at 230 to 335 across and 264 to 279
        // down.
        weapon.SetRect({at.x + 16, at.y + 11, at.x + 121, at.y + 26});
    }
}

// One set of frames serves both sides, as their cells coincide. All start hidden, and SelectGroup
// shows the chosen one.
void SoldierDetailScreen::AddFramesAndAwardAreas() {
    for (std::int32_t cell = 0; cell < kCells; ++cell) {
        QN_UI::Gadget* frame = MakePictureGadget(CellRect(cell), kFramePicture, QN_Util::TextureFlagColorKey, false);
        frame->Hide();
        frames[static_cast<std::size_t>(cell)] = frame;
        AddGadget(frame);
    }
    for (std::int32_t i = 0; i < kRows; ++i) {
        const Point at = RowOrigin(i);
        Row& row = rows[static_cast<std::size_t>(i)];
        row.award = new Button();
        // The button has no picture and only catches clicks over the ribbons: six ribbons starting
        // at 669 and 17 apart end at 768, just inside it.
        row.award->SetRect({667, at.y, 769, at.y + 28});
        AddGadget(row.award.Get());
    }
}

// Empties every row first, then walks the selected group's linked list. With no group the rows
// simply stay empty, which ChooseSide uses to clear them. The award buttons are left alone;
// AwardClicks ignores those at rowCount and beyond.
void SoldierDetailScreen::FillRows() {
    for (Row& row : rows) {
        for (QN_UI::Gadget* gadget : {row.background.Get(), row.rank.Get(), row.weapon.Get()}) {
            if (gadget != nullptr) {
                gadget->Hide();
            }
        }
        row.soldier = battle::kNone;
    }
    names = {};
    rowCount = 0;
    const battle::full_group* group = battle::group_at(selectedGroup);
    for (const battle::soldier* member = group != nullptr ? group->first_soldier : nullptr;
         member != nullptr && rowCount < kRows; member = member->next_in_group) {
        // A vehicle takes no row, so the men after it move up without a gap.
        if (member->is_vehicle()) {
            continue;
        }
        const auto at = static_cast<std::size_t>(rowCount++);
        Row& row = rows[at];
        // The index is kept rather than a pointer, so drawing and awarding look the man up afresh
        // each time.
        row.soldier = member->identity.soldier_index;
        row.background->Show();
        member->get_name(names[at]);
        row.rank->SetState(InsigniaState(member->identity.nationality, member->facts.ratings[0]));
        row.rank->Show();
        std::int32_t slot = 0;
        // A man without a weapon finds no entry, because BuildRows stores none for it, and his
        // weapon gadget stays hidden.
        if (const auto shown = weaponStates.find(ShownWeapon(*member, slot)); shown != weaponStates.end()) {
            row.weapon->SetState(shown->second);
            row.weapon->Show();
        }
    }
}

void SoldierDetailScreen::ShowGroupInfo(std::int32_t groupType) {
    auto* name = static_cast<TextEdit*>(GetGadget(kGroupName));
    auto* men = static_cast<TextEdit*>(GetGadget(kGroupMen));
    auto* description = static_cast<TextEdit*>(GetGadget(kDescription));
    QN_UI::Gadget* flag = GetGadget(kFlag);
    if (name == nullptr || men == nullptr || description == nullptr || flag == nullptr) {
        return;
    }
    using namespace RV_GameSystem;
    // No type selected: texts are emptied and the flag hidden, or the last group's details would
    // remain.
    if (groupType < 0) {
        name->SetText({}, false);
        men->SetText({}, false);
        description->SetText({}, false);
        flag->Hide();
    } else {
        // The clamp keeps the state within the five flags: a nation of 7 would show flag 4, and a
        // type outside the table shows flag 0.
        flag->SetState(std::clamp(TypeField(groupType, group_slot::kNation), 0, kNations - 1));
        flag->Show();
        name->SetText(GroupDatabase::GetGroupName(groupType), false);
        men->SetText(QN_Util::String::FromInt(std::min(TypeField(groupType, group_slot::kMembersInUse), kMostMen)),
                     false);
        description->SetText(GroupDatabase::GetDescription(groupType), false);
    }
    // Starts the new text at its top instead of where the last one was scrolled to.
    description->SetFirstLine(0);
}

// One bitmap per picture is enough for all rows, because the drawing code sets its destination
// anew before each draw.
void SoldierDetailScreen::LoadPictures() {
    const auto load = [](const char* name) { return LoadMapPicture(name, kPlainPicture); };
    for (std::size_t nation = 0; nation < kNations; ++nation) {
        for (std::size_t kind = 0; kind < kMedalKinds; ++kind) {
            medals[nation][kind] = load(kMedalPictures[nation][kind]);
            ribbons[nation][kind] = load(kRibbonPictures[nation][kind]);
        }
    }
    blueBlock = load(kBlueBlock);
    greenBlock = load(kGreenBlock);
    redBlock = load(kRedBlock);
    surrenderIcon = load(kSurrenderIcon);
}

} // namespace screens
