/*
 * Builds the purchase screen's widgets and fills its group panel. AddGadgets creates them in the
 * order of GadgetIndex, because the rest of the screen fetches them by that number; a widget
 * added, dropped or moved here must be matched in the enum. ShowGroupInfo then writes a group's
 * name, member count, description and flag into the panel's four gadgets, reading the numbers from
 * the group table.
 */
#include "screens/TaskForceScreen.h"

#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "shell/widgets/Button.h"
#include "shell/widgets/Switch.h"
#include "shell/widgets/TextEdit.h"
#include "util/2d/UtilLibrary.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace screens {
namespace {

using QN_UI::Button;
using QN_UI::GadgetRect;
using QN_UI::Switch;
using QN_UI::TextEdit;

constexpr const char* kClickSound = "ClickD.wav";
constexpr const char* kHoverSound = "highbeep.wav";
constexpr std::int32_t kPictureFlags = 0;
constexpr float kPanelScale = 0.3f;
constexpr std::int32_t kOpaque = 255;
constexpr std::int32_t kNationCount = 5;
// A nation's number is both its place here and the flag gadget's state, so the order must match
// the group table's nation numbers.
constexpr std::array<const char*, kNationCount> kFlagPictures = {"Gizmos\\US_Flag.bmp", "Gizmos\\British_Flag.bmp",
                                                                 "Gizmos\\Canadien_Flag.bmp", "Gizmos\\French_Flag.bmp",
                                                                 "Gizmos\\German_Flag.bmp"};

struct PicturedState {
    std::int32_t state;
    const char* picture;
};

template <class Widget>
Widget* MakeWidget(const GadgetRect& rect, std::initializer_list<PicturedState> pictures, bool hoverBeep = false) {
    // States not listed get no picture here. The caller takes the new widget and must hand it on,
    // as AddGadgets does.
    auto* widget = new Widget();
    widget->SetRect(rect);
    for (const PicturedState& picture : pictures) {
        widget->SetStateBitmap(static_cast<std::uint32_t>(picture.state), picture.picture, kPictureFlags);
    }
    widget->SetClickSound(kClickSound);
    if (hoverBeep) {
        widget->SetHoverSound(kHoverSound);
    }
    return widget;
}

// A list's area: one state, no picture, no sound; the screen reads its clicks by line.
QN_UI::Gadget* MakeListArea(const GadgetRect& rect) {
    auto* area = new QN_UI::Gadget();
    area->SetStateCount(1);
    area->SetRect(rect);
    return area;
}

TextEdit* MakePanelBox(const GadgetRect& box, std::int32_t alignment) {
    auto* text = new TextEdit();
    text->SetRect(box);
    text->SetBoxRect(box);
    text->SetFont(QN_Util::DefaultFontLarge.Get());
    text->SetScale(kPanelScale);
    text->SetColour(0, 0, 0, kOpaque);
    text->SetAlignment(alignment);
    text->Disable();
    return text;
}

// A field of the group table's record of the type; 0 outside the table.
std::int32_t GroupField(std::int32_t groupType, int slot) {
    // Keeps -1 and a type equal to the record count from indexing outside the table.
    if (groupType < 0 || groupType >= RV_GameSystem::Group_data_base.count) {
        return 0;
    }
    return RV_GameSystem::Group_data_base.records[static_cast<std::size_t>(groupType)][slot];
}

} // namespace

void TaskForceScreen::AddGadgets() {
    const char* upTwo = "Gizmos\\Scroll_Arrow_Up_2.bmp";
    const char* downTwo = "Gizmos\\Scroll_Arrow_Down_2.bmp";
    // Two pictures per switch: SetViewedSlot leaves the viewed side on but disabled, and in that
    // state the same picture must still show. The off states have none set.
    AddGadget(MakeWidget<Switch>({72, 258, 144, 333}, {{Switch::StateOn, "Gizmos\\SS_Allies.bmp"},
                                                       {Switch::StateOnDisabled, "Gizmos\\SS_Allies.bmp"}}));
    AddGadget(MakeWidget<Switch>({167, 258, 242, 333}, {{Switch::StateOn, "Gizmos\\SS_Axis.bmp"},
                                                        {Switch::StateOnDisabled, "Gizmos\\SS_Axis.bmp"}}));
    AddGadget(MakeWidget<Button>({127, 391, 185, 422}, {{Button::StatePressed, "Gizmos\\Revert_Button.bmp"}}));
    AddGadget(MakeWidget<Button>(
        {269, 665, 351, 708},
        {{Button::StatePressed, "Gizmos\\Back_Arrow.bmp"}, {Button::StateHovered, "Gizmos\\Back_Arrow.bmp"}}, true));
    // The disabled picture is the one for a force that UpdateNext finds empty or too large.
    AddGadget(MakeWidget<Button>({669, 665, 751, 708},
                                 {{Button::StatePressed, "Gizmos\\Next_Button.bmp"},
                                  {Button::StateHovered, "Gizmos\\Next_Button.bmp"},
                                  {Button::StateDisabled, "Gizmos\\Next_Disabled.bmp"}},
                                 true));
    // The area is 376 pixels high while 22 lines of 17 take 374, so the lowest two pixels belong
    // to no line; LineUnderCursor turns clicks there away.
    AddGadget(MakeListArea({361, kListTop, 603, 610}));
    AddGadget(MakeWidget<Button>({324, 187, 345, 222}, {{Button::StatePressed, upTwo}}));
    AddGadget(MakeWidget<Button>({324, 222, 345, 257}, {{Button::StatePressed, downTwo}}));
    AddGadget(MakeListArea({686, kListTop, 928, 610}));
    AddGadget(MakeWidget<Button>({649, 187, 670, 222}, {{Button::StatePressed, upTwo}}));
    AddGadget(MakeWidget<Button>({649, 222, 670, 257}, {{Button::StatePressed, downTwo}}));
    AddGadget(MakeWidget<Button>({25, 491, 50, 527}, {{Button::StatePressed, "Gizmos\\Scroll_Arrow_Up.bmp"}}));
    AddGadget(MakeWidget<Button>({25, 529, 50, 565}, {{Button::StatePressed, "Gizmos\\Scroll_Arrow_Down.bmp"}}));
    AddGadget(MakePanelBox({111, 455, 230, 465}, TextEdit::AlignLeft));
    AddGadget(MakePanelBox({122, 466, 135, 476}, TextEdit::AlignRight));
    AddGadget(MakePanelBox({75, 482, 232, 620}, TextEdit::AlignLeft));
    auto* flag = new QN_UI::Gadget();
    // One state per nation, picked by ShowGroupInfo.
    flag->SetStateCount(kNationCount);
    flag->SetRect({196, 457, 228, 476});
    for (std::size_t nation = 0; nation < kFlagPictures.size(); ++nation) {
        flag->SetStateBitmap(static_cast<std::uint32_t>(nation), kFlagPictures[nation], kPictureFlags);
    }
    // Hidden until ShowGroupInfo is given a group.
    flag->Hide();
    AddGadget(flag);
    // SetViewedSlot also disables the switches in network play; the muting is added here.
    if (NetworkPlay()) {
        for (const GadgetIndex side : {kAlliesSwitch, kAxisSwitch}) {
            GetGadget(side)->Disable();
            GetGadget(side)->MuteSound();
        }
    }
}

void TaskForceScreen::ShowGroupInfo(std::int32_t groupType) {
    auto* name = static_cast<TextEdit*>(GetGadget(kPanelName));
    auto* members = static_cast<TextEdit*>(GetGadget(kPanelMembers));
    auto* description = static_cast<TextEdit*>(GetGadget(kPanelDescription));
    QN_UI::Gadget* flag = GetGadget(kPanelFlag);
    // Before AddGadgets has run there is no panel, and the call does nothing.
    if (name == nullptr || members == nullptr || description == nullptr || flag == nullptr) {
        return;
    }
    if (groupType < 0) {
        name->SetText(QN_Util::String(), false);
        members->SetText(QN_Util::String(), false);
        description->SetText(QN_Util::String(), false);
        flag->Hide();
    } else {
        using namespace RV_GameSystem;
        const std::int32_t nation = GroupField(groupType, group_slot::kNation);
        // The nation picks the flag directly: 4 shows the fifth picture, while 5 or more, or a
        // negative one, falls back to the first.
        flag->SetState(nation >= 0 && nation < kNationCount ? nation : 0);
        flag->Show();
        name->SetText(GroupDatabase::GetGroupName(groupType), false);
        members->SetText(QN_Util::String::FromInt(GroupField(groupType, group_slot::kMembersInUse)), false);
        description->SetText(GroupDatabase::GetDescription(groupType), false);
    }
    // Otherwise a description scrolled to its fourth line could make the next group's text start
    // there too.
    description->SetFirstLine(0);
}

} // namespace screens
