#pragma once

#include <array>
#include <cstdint>

namespace RV_GameSystem {

// A soldier's name: at most 25 characters and the terminator.
constexpr int kSoldierNameLength = 25;
using SoldierName = std::array<char, kSoldierNameLength + 1>;

// Draws a name from the nation's list (0 US, 1 British, 2 Canadian, 3 French, any other the German list). A name
// already drawn for the nation is avoided once: a second draw is taken, whatever it hits. "Unknown" when the list
// cannot be read or holds no name at the drawn place.
void PickRandomName(std::int32_t nation, SoldierName& name);

// Forgets every name drawn: the database load at start-up and every battle's set-up.
void ResetUsedNames();

} // namespace RV_GameSystem
