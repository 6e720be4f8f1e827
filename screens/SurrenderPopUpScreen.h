#pragma once

#include "screens/ConfirmPopUp.h"

namespace screens {

// The confirmation the surrender button of the bottom panel and the battle screen's Escape open. Surrendering posts
// the surrender as a network event, which both machines run at the same frame: there the battle ends. The box itself
// changes nothing of the battle.
class SurrenderPopUpScreen : public ConfirmPopUp {
public:
    static constexpr QN_Util::BitmapRect kCancelRect{446, 353, 464, 372};
    static constexpr QN_Util::BitmapRect kSurrenderRect{558, 353, 576, 372};

    SurrenderPopUpScreen();

protected:
    void OnConfirm() override;
};

} // namespace screens
