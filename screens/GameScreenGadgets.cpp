/*
 * Builds the page's gadgets with fixed rectangles and pictures. AddGadgets runs AddSettingGadgets
 * and then AddListGadgets, and the order of the calls in both must match the Gadget enum, because
 * the rest of the class finds each gadget by its index. Values and enabled states come later from
 * RefreshGadgets, which Load calls once the campaign is known.
 */
#include "screens/GameScreen.h"

#include "screens/FrontEndButtons.h"
#include "screens/RadioGroup.h"

#include "shell/widgets/Button.h"
#include "shell/widgets/Radio.h"
#include "shell/widgets/Switch.h"
#include "shell/widgets/TextEdit.h"
#include "util/2d/UtilLibrary.h"

#include <initializer_list>

namespace screens {
namespace {

using Rect = QN_Util::BitmapRect;

constexpr std::int32_t kPictureFlags = 0;
constexpr const char* kClickSound = "ClickD.wav";
constexpr const char* kGreenCheck = "Gizmos\\Green_Check_1.bmp";
constexpr const char* kBlueCheck = "Gizmos\\Blue_Check_1.bmp";
constexpr const char* kOnPicture = "Gizmos\\On_Button.bmp";
constexpr const char* kDigits = "0123456789";
constexpr std::int32_t kOpaque = 255;
constexpr float kSmallBoxScale = 0.6f;
constexpr float kDelayBoxScale = 0.5f;

// Just the two on states get a picture. The disabled one has the same, so a locked setting that is
// on still shows as on.
QN_UI::Switch* MakeSwitch(const Rect& rect, const char* picture, const char* sound = kClickSound) {
    auto* button = new QN_UI::Switch();
    button->SetRect(rect);
    button->SetStateBitmap(QN_UI::Switch::StateOn, picture, kPictureFlags);
    button->SetStateBitmap(QN_UI::Switch::StateOnDisabled, picture, kPictureFlags);
    button->SetClickSound(sound);
    return button;
}

// Takes digits only, so the typed text holds no sign or decimal point.
QN_UI::TextEdit* MakeBox(const Rect& rect, float scale, std::int32_t maxLength) {
    auto* box = new QN_UI::TextEdit();
    box->SetRect(rect);
    box->SetBoxRect(rect);
    box->SetFont(QN_Util::DefaultFontLarge.Get());
    box->SetAlignment(QN_UI::TextEdit::AlignRight);
    box->SetMaxLength(maxLength);
    // The interval's box is lower than a line of the font at its scale: its digits keep within it.
    box->SetScaleToFit(scale);
    box->SetColour(0, 0, 0, kOpaque);
    box->SetAllowedChars(kDigits);
    return box;
}

// A gadget showing one picture per state.
QN_UI::Gadget* MakePictureGadget(const Rect& rect, std::initializer_list<const char*> pictures,
                                 const char* sound = nullptr) {
    auto* gadget = new QN_UI::Gadget();
    gadget->SetRect(rect);
    // The list order is the state order: with four pictures the states run from 0 to 3, and state
    // 2 shows the third.
    gadget->SetStateCount(static_cast<std::uint32_t>(pictures.size()));
    std::uint32_t index = 0;
    for (const char* picture : pictures) {
        gadget->SetStateBitmap(index++, picture, kPictureFlags);
    }
    if (sound != nullptr) {
        gadget->SetClickSound(sound);
    }
    return gadget;
}

} // namespace

// Adds the gadgets from kAllies to kSmokeMinus. A call added, dropped or moved here shifts the
// index of what follows, including the gadgets of AddListGadgets.
void GameScreen::AddSettingGadgets() {
    AddGadget(MakeSwitch({72, 258, 144, 333}, "Gizmos\\SS_Allies.bmp"));
    AddGadget(MakeSwitch({167, 258, 242, 333}, "Gizmos\\SS_Axis.bmp"));
    AddGadget(MakeRadioGroup(kBlueCheck, {{68, 352, 107, 372}, {68, 375, 107, 395}, {68, 398, 107, 418}}, kClickSound));
    AddGadget(
        MakeRadioGroup(kBlueCheck, {{198, 352, 237, 372}, {198, 375, 237, 395}, {198, 398, 237, 418}}, kClickSound));
    AddGadget(MakeSwitch({67, 492, 106, 512}, kGreenCheck));
    AddGadget(MakeSwitch({67, 515, 106, 535}, kGreenCheck));
    AddGadget(MakeSwitch({67, 538, 106, 558}, kGreenCheck));
    AddGadget(MakeSwitch({67, 561, 106, 581}, kGreenCheck));
    // The states 0 to 4 count the aids switched off, a quarter for each.
    AddGadget(MakePictureGadget({59, 425, 248, 488},
                                {"Gizmos\\Realism_0.bmp", "Gizmos\\Realism_25.bmp", "Gizmos\\Realism_50.bmp",
                                 "Gizmos\\Realism_75.bmp", "Gizmos\\Realism_100.bmp"}));
    AddGadget(MakeBox({132, 613, 157, 636}, kSmallBoxScale, 1));
    AddGadget(MakeStepButton({182, 612, 206, 637}, true));
    AddGadget(MakeStepButton({94, 611, 118, 637}, false));
    const std::array<std::int32_t, 3> delayTops{543, 582, 621};
    // The order box, plus, minus is relied on elsewhere: StepDelay finds plus at box + 1 and minus
    // at box + 2.
    for (const std::int32_t top : delayTops) {
        AddGadget(MakeBox({615, top, 666, top + 23}, kDelayBoxScale, mission::kDelayDigits));
        AddGadget(MakeStepButton({673, top - 1, 697, top + 24}, true));
        AddGadget(MakeStepButton({585, top - 2, 609, top + 24}, false));
    }
}

// Carries on from kBack to kSavedSwitch, so it must run after AddSettingGadgets.
void GameScreen::AddListGadgets() {
    AddGadget(MakeFrontEndButton({269, 665, 351, 708}, "Gizmos\\Back_Arrow.bmp", true));
    AddGadget(MakeFrontEndButton({669, 665, 751, 708}, "Gizmos\\Next_Button.bmp", true));
    AddGadget(
        MakeRadioGroup(kGreenCheck, {{733, 370, 772, 390}, {833, 370, 872, 390}, {931, 370, 970, 390}}, kClickSound));
    // A click area without a picture; DrawList writes the names over it. Its left and top repeat
    // kListLeft and kListTop, and ChooseFromList counts lines from kListTop, so all of them have
    // to move together.
    auto* listBox = new QN_UI::Gadget();
    listBox->SetRect({319, 250, 688, 506});
    AddGadget(listBox);
    AddGadget(MakeFrontEndButton({282, 313, 307, 349}, "Gizmos\\Scroll_Arrow_Up.bmp", false));
    AddGadget(MakeFrontEndButton({282, 351, 307, 387}, "Gizmos\\Scroll_Arrow_Down.bmp", false));
    AddGadget(MakeSwitch({914, 226, 967, 242}, kOnPicture));
    AddGadget(MakeBox({920, 257, 958, 272}, kSmallBoxScale, 1));
    AddGadget(MakeStepButton({972, 257, 996, 282}, true));
    AddGadget(MakeStepButton({884, 256, 908, 282}, false));
    AddGadget(MakeSwitch({914, 296, 967, 312}, kOnPicture));
    // One gadget carries all four choices; ChooseTimeLimit works out from the mouse position which
    // of them was clicked.
    AddGadget(MakePictureGadget(
        {318, 535, 461, 650},
        {"Gizmos\\Timer_15.bmp", "Gizmos\\Timer_30.bmp", "Gizmos\\Timer_45.bmp", "Gizmos\\Timer_Open.bmp"},
        "ClickA.wav"));
    auto* preview = new QN_UI::Gadget();
    preview->SetRect({791, 449, 971, 629});
    AddGadget(preview);
    auto* mapTab = MakeFrontEndButton({713, 403, 743, 563}, "Gizmos\\Map_View_Tab.bmp", false);
    // The hovered state has the same picture, so pointing at the tab does not change its look.
    mapTab->SetStateBitmap(QN_UI::Button::StateHovered, "Gizmos\\Map_View_Tab.bmp", kPictureFlags);
    AddGadget(mapTab);
    // As with the time limit, one gadget holds the three tabs and ChooseTab tells them apart by
    // the mouse position.
    AddGadget(MakePictureGadget(
        {307, 191, 630, 244},
        {"Gizmos\\Mission_Battle.bmp", "Gizmos\\Mission_Operation.bmp", "Gizmos\\Mission_Campaign.bmp"}, "ClickC.wav"));
    auto* saved = new QN_UI::Switch();
    saved->SetRect({630, 191, 701, 244});
    saved->SetStateBitmap(QN_UI::Switch::StateOn, "Gizmos\\Save_1.bmp", kPictureFlags);
    saved->SetClickSound("ClickC.wav");
    saved->stateLocked = true;
    AddGadget(saved);
    static_cast<QN_UI::Gadget*>(GetGadget(kList))->SetClickSound("quickstatic.wav");
}

void GameScreen::AddGadgets() {
    AddSettingGadgets();
    AddListGadgets();
    // The buttons that start disabled make no sound; RefreshGadgets sets every enabled state.
    for (const std::int32_t index : {kFireModifierPlus, kFireModifierMinus, kList, kPageUp, kPageDown, kIntervalPlus,
                                     kIntervalMinus, kMissionTabs, kSavedSwitch}) {
        if (clientMode) {
            GetGadget(static_cast<std::size_t>(index))->MuteSound();
        }
    }
    // These boxes show values that only their step buttons change, and RefreshGadgets leaves their
    // enabled state alone, so disabling them once is enough.
    for (const std::int32_t box : {kFireModifierBox, kIntervalBox}) {
        GetGadget(static_cast<std::size_t>(box))->Disable();
    }
}

} // namespace screens
