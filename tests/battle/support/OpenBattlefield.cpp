/*
 * Sets up combat grids over an open map and lends them to combat for as long as the object lives;
 * the map comes first because SetUp takes its terrain.
 */
#include "tests/battle/support/OpenBattlefield.h"

#include <gtest/gtest.h>

#include <string>

namespace battletest {

OpenBattlefield::OpenBattlefield(std::int32_t cells) : map(combat::test::OpenMap(cells)) {
    grids.cells.elements = &combat::test::FixtureElements();
    std::string message;
    EXPECT_TRUE(grids.SetUp(map.terrain, nullptr, message)) << message;
    combat::battleGrids.Install(grids);
}

OpenBattlefield::~OpenBattlefield() {
    combat::battleGrids.Remove(grids);
}

} // namespace battletest
