#pragma once

#include "combat/CombatGrids.h"
#include "tests/combat/GridFixture.h"

#include <cstdint>

namespace battletest {

// Open ground of n x n cells under the battle, lent to combat as the game lends its grids: the soldiers' cover
// search and placing find their cells on it.
class OpenBattlefield {
public:
    explicit OpenBattlefield(std::int32_t cells = 200);
    ~OpenBattlefield();
    OpenBattlefield(const OpenBattlefield&) = delete;
    OpenBattlefield& operator=(const OpenBattlefield&) = delete;

    combat::test::GridFixture map;
    combat::CombatGrids grids;
};

// Where cover searched for around a point may put a soldier: within half the search's side and one cell.
constexpr float kCoverReach = 2.5f * (5.0f / 2.0f + 1.0f);

} // namespace battletest
