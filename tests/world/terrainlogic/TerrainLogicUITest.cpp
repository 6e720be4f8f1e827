/*
 * Tests the coloured view of the terrain logic grid: a colour file gives one colour for each
 * element type, and a cell takes its type's colour, lowered by 15 a channel on every other cell.
 * The colour file and the grid must both be ready before the view is made from them. The fake
 * textures count those still alive, which shows that the view gives its own back when destroyed.
 */
#include "world/terrainlogic/TerrainLogicUI.h"

#include "platform/fs/PathResolver.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/support/FakeWorldTextures.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <gtest/gtest.h>

namespace worldtest {
namespace {

TEST(TerrainLogicUITest, CellsTakeTheirElementsColourDarkerOnEveryOtherCell) {
    testsupport::FixtureFolder folder;
    testsupport::ScopedCurrentFolder inside(folder.Path());
    folder.WriteFile("terraincolors.txt", "# element colours\r\n"
                                          "10 200 30\r\n"
                                          "# between\r\n"
                                          "5 6 255\r\n");
    platform::fs::ForgetAllFolders();

    // 300 x 2 cells: two textures across, one down. Cell (i, 0) has element type i mod 2.
    MemoryWorldStream payload;
    payload.Int(300).Int(2).Float(0).Float(0).Float(0);
    for (int n = 0; n < 600; ++n) {
        // The column count is even, so type 1 falls on the odd columns in both rows.
        const std::uint8_t cell[4] = {static_cast<std::uint8_t>(n % 2), 0, 0, 0};
        payload.Write(cell, 1, 4);
    }
    payload.Rewind();
    TerrainLogicGrid grid;
    ASSERT_TRUE(grid.Read(payload));

    FakeWorldTextures textures;
    {
        TerrainLogicUIClass view(grid, textures);
        EXPECT_EQ(view.TexturesAcross(), 2);
        EXPECT_EQ(view.TexturesDown(), 1);
        EXPECT_EQ(textures.Live(), 2);
        EXPECT_EQ(view.ElementColour(1).blue, 255) << "a '#' line takes no element type";
        const TerrainLogicUIClass::Colour even = view.CellColour(0, 0);
        EXPECT_EQ(even.green, 200);
        const TerrainLogicUIClass::Colour odd = view.CellColour(1, 0);
        // Element 1 is (5, 6, 255): 5 - 15 stops at 0, and 255 - 15 gives 240.
        EXPECT_EQ(odd.red, 0) << "lowered by 15, not below 0";
        EXPECT_EQ(odd.blue, 240);
        const TerrainLogicUIClass::Colour outside = view.CellColour(300, 0);
        EXPECT_EQ(outside.red + outside.green + outside.blue, 0);
        view.Render();
    }
    EXPECT_EQ(textures.Live(), 0);
}

} // namespace
} // namespace worldtest
