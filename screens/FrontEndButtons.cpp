/*
 * Makes the front-end screens' buttons with shared sounds and picture rules, and tests them for
 * clicks. MakeStepButton builds on MakeFrontEndButton and adds only the disabled picture.
 */
#include "screens/FrontEndButtons.h"

namespace screens {
namespace {

constexpr const char* kHoverSound = "highbeep.wav";
constexpr const char* kClickSound = "ClickD.wav";
constexpr std::int32_t kPictureFlags = 0;
constexpr const char* kMinusPicture = "Gizmos\\Minus_Down.bmp";
constexpr const char* kPlusPicture = "Gizmos\\Plus_Down.bmp";
constexpr const char* kMinusOffPicture = "Gizmos\\Minus_Off.bmp";
constexpr const char* kPlusOffPicture = "Gizmos\\Plus_Off.bmp";

} // namespace

QN_UI::Button* MakeFrontEndButton(const QN_Util::BitmapRect& rect, const char* picture, bool hovers) {
    // Created with plain new and returned as a raw pointer, so the caller has to hand it on to an
    // owner.
    auto* button = new QN_UI::Button();
    button->SetRect(rect);
    button->SetStateBitmap(QN_UI::Button::StatePressed, picture, kPictureFlags);
    if (hovers) {
        button->SetStateBitmap(QN_UI::Button::StateHovered, picture, kPictureFlags);
        button->SetHoverSound(kHoverSound);
    }
    button->SetClickSound(kClickSound);
    button->SetState(QN_UI::Button::StateNormal);
    return button;
}

QN_UI::Button* MakeStepButton(const QN_Util::BitmapRect& rect, bool plus) {
    // Step buttons do not hover, so they get neither a hover picture nor the beep.
    QN_UI::Button* button = MakeFrontEndButton(rect, plus ? kPlusPicture : kMinusPicture, false);
    button->SetStateBitmap(QN_UI::Button::StateDisabled, plus ? kPlusOffPicture : kMinusOffPicture, kPictureFlags);
    return button;
}

bool WasClicked(const QN_UI::Gadget* gadget) {
    // The null test comes first, so a screen may ask about a gadget it never created.
    return gadget != nullptr && gadget->clicked;
}

} // namespace screens
