#pragma once

#include "battle/records/BattleLimits.h"

namespace battle {

// The opposing player side; nobody (2) and the unset sides have no opponent and stay as they are.
constexpr Side OtherSide(Side side) {
    return side == 0 ? 1 : side == 1 ? 0 : side;
}

} // namespace battle
