#pragma once

#include "screens/ConfirmPopUp.h"

namespace screens {

// A two-button pop-up of the battle view answered with the mouse or dismissed with Escape. Nothing opens it: the
// battle screen's Escape opens the surrender pop-up. Its second button only closes it.
class EscapePopUpScreen : public ConfirmPopUp {
public:
    static constexpr QN_Util::BitmapRect kFirstRect{458, 337, 476, 356};
    static constexpr QN_Util::BitmapRect kSecondRect{542, 337, 560, 356};

    EscapePopUpScreen() : ConfirmPopUp("EscapePopUpScreen", "Common\\Esc_Menu_TAVO.bmp", kFirstRect, kSecondRect) {}

protected:
    void OnConfirm() override {}
};

} // namespace screens
