#pragma once

#include "gamedata/GroupList.h"
#include "screens/BattleRoad.h"

#include <cstdint>

// The purchase's bookkeeping on one slot's lists and points, apart from the screen that draws and clicks them.
namespace screens {

// A force is sent into battle with 1 to 20 groups.
inline constexpr std::int32_t kFewestGroups = 1;
inline constexpr std::int32_t kMostGroups = 20;

// Whether a force of that many groups may go into battle.
bool ForceCanGo(const RVI::GroupList& chosen);

// Buys the group of the available list's entry `index` for the slot: a reserve one costs nothing, another costs its
// type's points and is refused when the points do not reach. False when nothing moved.
bool BuyGroup(TaskForces& forces, std::int32_t slot, std::int32_t index);
// Returns the group of the chosen list's entry `index`: while the force holds more of its type than `heldBefore`
// (the slot's force before the purchase) it was bought here and goes back to be bought with its points refunded;
// one held before goes back as a reserve, free to take again, with nothing refunded. False when nothing moved.
bool ReturnGroup(TaskForces& forces, std::int32_t slot, std::int32_t index, const RVI::GroupList* heldBefore);

// The first line shown of a list of `lines` entries that shows `rows` at once: a page up or down keeps the last line
// of the old page on the new one; a shrunk list keeps its top within it.
std::int32_t PageUp(std::int32_t top, std::int32_t rows);
std::int32_t PageDown(std::int32_t top, std::int32_t rows, std::int32_t lines);
std::int32_t TopWithin(std::int32_t top, std::int32_t rows, std::int32_t lines);

} // namespace screens
