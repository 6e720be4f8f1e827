#pragma once

#include "battle/records/BattleLimits.h"

#include <cstdint>

namespace battle {
class soldier;
}

// What the overlays read of the soldiers they mark.
namespace overlay_soldiers {

// Cell kinds of water (the low seven bits of his cell's entry).
constexpr std::int32_t kWater = 11;
constexpr std::int32_t kDeepWater = 12;

// The input's current soldier and the one under the mouse; null when there is none.
const battle::soldier* InputSoldier();
const battle::soldier* UnderMouse();
// The current soldier's side; kNone without one.
battle::Side InputSide();
// Activity state 3 or more: incapacitated or dead.
bool OutOfAction(const battle::soldier& member);
std::int32_t CellKind(const battle::soldier& member);

} // namespace overlay_soldiers
