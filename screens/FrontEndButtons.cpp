#include "screens/FrontEndButtons.h"

namespace screens {
namespace {

constexpr const char* kHoverSound = "highbeep.wav";
constexpr const char* kClickSound = "ClickD.wav";
constexpr std::int32_t kPictureFlags = 0;

} // namespace

QN_UI::Button* MakeFrontEndButton(const QN_Util::BitmapRect& rect, const char* picture, bool hovers) {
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

bool WasClicked(const QN_UI::Gadget* gadget) {
    return gadget != nullptr && gadget->clicked;
}

} // namespace screens
