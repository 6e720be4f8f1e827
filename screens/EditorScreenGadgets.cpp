/*
 * Builds the whole editor page in one call: the background picture first, then the gadgets, then
 * the disabling of those that start out unusable. The Make helpers only configure and return
 * widgets; BuildGadgets supplies coordinates and the screen's current values and registers each
 * result with AddGadget. The closing loop fetches gadgets by number, so the sequence of AddGadget
 * calls has to agree with those index constants. Adding, removing or moving a call shifts the
 * number of every gadget after it.
 */
#include "screens/EditorScreen.h"

#include "screens/RadioGroup.h"
#include "shell/widgets/Button.h"
#include "shell/widgets/Radio.h"
#include "shell/widgets/Switch.h"
#include "shell/widgets/TextEdit.h"
#include "util/2d/UtilLibrary.h"

namespace screens {
namespace {

using Rect = QN_Util::BitmapRect;

constexpr const char* kClickSound = "ClickD.wav";
constexpr const char* kPagePicture = "Editor\\Editor_Screen_TAVO.bmp";
constexpr const char* kRoundButton = "Gizmos\\Editor_But_2.bmp";
constexpr const char* kSquareButton = "Gizmos\\Editor_But_1.bmp";
constexpr const char* kListUp = "Gizmos\\Scroll_Arrow_Up_2.bmp";
constexpr const char* kListDown = "Gizmos\\Scroll_Arrow_Down_2.bmp";
constexpr const char* kFileUp = "Gizmos\\Editor_Arrow_Up.bmp";
constexpr const char* kFileDown = "Gizmos\\Editor_Arrow_Down.bmp";
constexpr const char* kFileButton = "Gizmos\\Editor_Save.bmp";
constexpr const char* kExitPicture = "Gizmos\\Editor_Exit.bmp";
constexpr const char* kPlusPicture = "Gizmos\\Editor_Plus.bmp";
constexpr const char* kMinusPicture = "Gizmos\\Editor_Minus.bmp";
constexpr const char* kPlusOffPicture = "Gizmos\\Editor_Plus_Off.bmp";
constexpr const char* kMinusOffPicture = "Gizmos\\Editor_Minus_Off.bmp";
constexpr const char* kDigits = "0123456789";
constexpr std::int32_t kPictureFlags = 0;
constexpr std::int32_t kPointsDigits = 7;
constexpr float kPointsScale = 0.35f;
constexpr std::int32_t kOpaque = 255;

// Indexed by tool number, in step with kToolLefts. The last three entries reuse the pictures of
// tools 0, 2 and 4, so a picture name alone does not identify a tool.
constexpr std::array<const char*, EditorScreen::kTools> kToolPictures = {
    "Gizmos\\VL_A1.bmp", "Gizmos\\VL_A2.bmp", "Gizmos\\VL_X1.bmp", "Gizmos\\VL_X2.bmp", "Gizmos\\VL_N1.bmp",
    "Gizmos\\VL_N2.bmp", "Gizmos\\VL_A1.bmp", "Gizmos\\VL_X1.bmp", "Gizmos\\VL_N1.bmp"};
// Neighbours are 39 pixels apart, which leaves 6 between switches 33 wide. The jump from 729 to
// 837 separates the six location tools from the three square tools.
constexpr std::array<std::int32_t, EditorScreen::kTools> kToolLefts = {534, 573, 612, 651, 690, 729, 837, 876, 915};
constexpr std::int32_t kToolWidth = 33;
constexpr std::int32_t kToolTop = 20;
constexpr std::int32_t kToolBottom = 49;
// Not quite a fixed step: the rows are 29 apart except the last, which is 28 below its neighbour.
// That is why the tops are listed and not computed.
constexpr std::array<std::int32_t, kSupportSlots> kSupportTops = {188, 217, 246, 275, 304, 333, 362, 391, 419};
constexpr std::int32_t kSupportButtonSide = 17;
constexpr std::int32_t kPlusLeft = 357;
constexpr std::int32_t kMinusLeft = 335;

// The normal state gets no picture, so at rest the button looks as the page background draws it.
// With hoverPicture the pressed picture also serves for hovering.
QN_UI::Button* MakeButton(const Rect& rect, const char* picture, bool hoverPicture = false) {
    auto* button = new QN_UI::Button();
    button->SetRect(rect);
    button->SetStateBitmap(QN_UI::Button::StatePressed, picture, kPictureFlags);
    if (hoverPicture) {
        button->SetStateBitmap(QN_UI::Button::StateHovered, picture, kPictureFlags);
    }
    button->SetClickSound(kClickSound);
    return button;
}

// A support count's plus or minus, greyed while disabled: at rest the page's step would pass for one that works.
QN_UI::Button* MakeStep(const Rect& rect, bool plus) {
    QN_UI::Button* button = MakeButton(rect, plus ? kPlusPicture : kMinusPicture);
    button->SetStateBitmap(QN_UI::Button::StateDisabled, plus ? kPlusOffPicture : kMinusOffPicture, kPictureFlags);
    return button;
}

// A switch whose state the editor sets itself.
QN_UI::Switch* MakeSwitch(const Rect& rect, const char* picture) {
    auto* button = new QN_UI::Switch();
    button->SetRect(rect);
    // Only the on state has a picture; a switch that is off shows the page behind it.
    button->SetStateBitmap(QN_UI::Switch::StateOn, picture, kPictureFlags);
    button->SetClickSound(kClickSound);
    button->stateLocked = true;
    return button;
}

// A gadget of one state that only reports clicks, right-clicks and hovering.
QN_UI::Gadget* MakeArea(const Rect& rect) {
    auto* area = new QN_UI::Gadget();
    area->SetStateCount(1);
    area->SetRect(rect);
    return area;
}

// The chosen value is an index into the options in the order given, not their order on the page.
// Weather 1, for example, selects the second rectangle, at top 689, which is the fourth one down.
QN_UI::Radio* MakeRadio(const char* picture, std::initializer_list<Rect> options, std::int32_t chosen) {
    QN_UI::Radio* radio = MakeRadioGroup(picture, options, kClickSound);
    radio->SetState(chosen);
    return radio;
}

} // namespace

void EditorScreen::BuildGadgets() {
    SetPageBitmap(0, kPagePicture, kPictureFlags);
    if (pages[0]) {
        // The page picture covers the full 1024 by 768 layout in which all the rectangles below
        // are expressed, as left, top, right, bottom.
        pages[0]->destination = {0, 0, 1024, 768};
        pages[0]->dirty = true;
    }
    // The radio starts from the tab the screen already holds, so building the gadgets does not
    // reset it.
    AddGadget(MakeRadio(kRoundButton, {{30, 22, 48, 41}, {145, 22, 163, 41}, {260, 22, 278, 41}}, tab));
    AddGadget(MakeButton({21, 52, 42, 87}, kListUp));
    AddGadget(MakeButton({21, 87, 42, 122}, kListDown));
    // The three list areas start at 99, 315 and 547, the same tops that kListTops gives the text
    // drawing. Moving an area without its text would make clicks land on the wrong row.
    AddGadget(MakeArea({55, 99, 302, 246}));
    AddGadget(MakeButton({21, 270, 42, 305}, kListUp));
    AddGadget(MakeButton({21, 305, 42, 340}, kListDown));
    AddGadget(MakeArea({55, 315, 302, 462}));
    AddGadget(MakeButton({21, 501, 42, 536}, kListUp));
    AddGadget(MakeButton({21, 536, 42, 571}, kListDown));
    AddGadget(MakeArea({55, 547, 302, 694}));
    AddGadget(MakeSwitch({394, 55, 439, 79}, "Gizmos\\Allied_Select.bmp"));
    AddGadget(MakeSwitch({394, 101, 439, 125}, "Gizmos\\Axis_Select.bmp"));
    // Supply status is kept per side, and this radio shows only the current side's value. The side
    // must be a valid index here.
    AddGadget(MakeRadio(kSquareButton, {{340, 500, 384, 521}, {340, 525, 384, 546}, {340, 550, 384, 571}},
                        battle.supplyStatus[static_cast<std::size_t>(side)]));
    // The options lie top to bottom as weathers 0, 2, 3, 1, 5, 4.
    AddGadget(MakeRadio(kSquareButton,
                        {{339, 623, 383, 644},
                         {339, 689, 383, 710},
                         {339, 645, 383, 666},
                         {339, 667, 383, 688},
                         {339, 733, 383, 754},
                         {339, 711, 383, 732}},
                        battle.weather));
    AddGadget(MakeButton({962, 32, 1006, 53}, kSquareButton));
    // Counting gadgets from zero in the order added, the nine tools take numbers 15 to 23. Tool 6
    // gets the rectangle 837, 20, 870, 49.
    for (std::size_t t = 0; t < kToolLefts.size(); ++t) {
        AddGadget(MakeSwitch({kToolLefts[t], kToolTop, kToolLefts[t] + kToolWidth, kToolBottom}, kToolPictures[t]));
    }
    // Each slot adds its plus before its minus, although the minus stands to the left. Counting on
    // from the tools, slot k has its plus at 24 + 2k and its minus at 25 + 2k, so slot 8 ends at
    // 41.
    for (const std::int32_t top : kSupportTops) {
        AddGadget(MakeStep({kPlusLeft, top, kPlusLeft + kSupportButtonSide, top + kSupportButtonSide}, true));
        AddGadget(MakeStep({kMinusLeft, top, kMinusLeft + kSupportButtonSide, top + kSupportButtonSide}, false));
    }
    AddGadget(MakeArea({477, 637, 856, 750}));
    AddGadget(MakeButton({864, 626, 889, 652}, kFileUp));
    AddGadget(MakeButton({864, 655, 889, 681}, kFileDown));
    // The four file buttons are added from the bottom up, with tops 699, 676, 654 and 630. Their
    // numbers therefore run against their order on the page.
    AddGadget(MakeButton({944, 699, 988, 724}, kFileButton, true));
    AddGadget(MakeButton({944, 676, 988, 701}, kFileButton, true));
    AddGadget(MakeButton({944, 654, 988, 679}, kFileButton, true));
    AddGadget(MakeButton({944, 630, 988, 653}, kFileButton, true));
    AddGadget(MakeButton({944, 724, 988, 749}, kExitPicture, true));
    AddGadget(MakeArea({473, 59, 1006, 592}));
    auto* points = new QN_UI::TextEdit();
    points->SetFont(QN_Util::DefaultFontLarge.Get());
    points->SetScale(kPointsScale);
    // Seven characters, all digits, give at most 9999999, which fits a 32-bit integer.
    points->SetMaxLength(kPointsDigits);
    points->SetColour(0, 0, 0, kOpaque);
    points->SetAlignment(QN_UI::TextEdit::AlignRight);
    points->SetAllowedChars(kDigits);
    points->SetBoxRect({101, 728, 167, 744});
    points->SetText("0", true);
    AddGadget(points);
    // This must follow the last AddGadget: the results of GetGadget are used without a null check,
    // so the gadgets have to exist by now.
    for (const std::size_t disabled : {kBriefingButton, kFileList, kFileListUp, kFileListDown, kSaveButton}) {
        GetGadget(disabled)->Disable();
    }
}

} // namespace screens
