/*
 * Tests the terrain logic grid from its chunk payload through cell lookup, digest and writing
 * back, and its element table from a text file. Payload derives a cell's bytes from its indices,
 * so a cell that is looked up proves its own position. Reading a chunk also draws from the
 * engine's random generator, and the first test checks both the count of draws and the generator's
 * state afterwards. The element file is looked for in the current folder, so the last test works
 * in a folder of its own.
 */
#include "world/terrainlogic/TerrainLogicGrid.h"

#include "engine/world/toolkits/Random.h"
#include "platform/fs/PathResolver.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include <gtest/gtest.h>

#include <string>

namespace worldtest {
namespace {

// Cells are made with the engine's generator, which lives in a started engine.
class TerrainLogicGridTest : public enginetest::EngineTest {
protected:
    void SetUp() override { ASSERT_TRUE(enginetest::StartEngineOnScriptedDevice(engine::RandomPluginAttach)); }

    // A chunk payload whose cell (i, j) has element type (i + 3 j) mod 256 and byte 1 = j.
    static MemoryWorldStream Payload(std::int32_t columns, std::int32_t rows, std::int32_t cellsGiven = -1) {
        MemoryWorldStream stream;
        stream.Int(columns).Int(rows).Float(100).Float(5).Float(200);
        // A negative cellsGiven means as many cells as the header promises; another value lets the
        // payload run short, such as 9999 cells under a 100 x 100 header.
        const std::int32_t cells = cellsGiven < 0 ? columns * rows : cellsGiven;
        for (std::int32_t n = 0; n < cells; ++n) {
            // Cells run along a row first: with 4 columns, n = 11 is i = 3, j = 2. The max keeps
            // the divisor positive whatever the header says.
            const std::int32_t i = n % std::max(columns, 1);
            const std::int32_t j = n / std::max(columns, 1);
            const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(i + 3 * j), static_cast<std::uint8_t>(j), 0, 9};
            stream.Write(bytes, 1, 4);
        }
        stream.Rewind();
        return stream;
    }

    // The generator's next draw, without counting it.
    static std::uint32_t NextDraw() {
        const std::uint32_t draw = engine::RandomNext();
        return draw;
    }

    TerrainLogicGrid grid;
};

TEST_F(TerrainLogicGridTest, ReadingACellsChunkDrawsTheEngineGeneratorOnceACellAndARefusedOneNever) {
    MemoryWorldStream payload = Payload(100, 100);
    const std::int32_t before = QN_Util::EngineRandDrawCount;
    ASSERT_TRUE(grid.Read(payload));
    EXPECT_EQ(QN_Util::EngineRandDrawCount - before, 10000);
    const std::uint32_t afterRead = NextDraw();
    // The sequence is replayed from the default seed: after 10000 skipped draws the next must
    // equal the one taken after the read. This relies on the generator having stood at that seed
    // when the read began.
    engine::RandomSeed(engine::kRandomDefaultSeed);
    for (int k = 0; k < 10000; ++k) {
        engine::RandomNext();
    }
    EXPECT_EQ(NextDraw(), afterRead) << "the generator advanced by exactly one draw a cell";

    struct Refused {
        const char* what;
        MemoryWorldStream payload;
    };
    // Each payload breaks one rule: the second supplies all of its 1201 cells, so its size alone
    // is at fault, and the third stops one cell short of 10000.
    Refused refused[] = {
        {"negative columns", Payload(-1, 10, 0)},
        {"more cells a side than the battle world holds", Payload(1201, 1, 1201)},
        {"fewer cells than promised", Payload(100, 100, 9999)},
    };
    for (Refused& r : refused) {
        // The grid still holds 100 columns from the good read when the loop starts, so 0 columns
        // shows that a refusal also empties it.
        const std::int32_t draws = QN_Util::EngineRandDrawCount;
        EXPECT_FALSE(grid.Read(r.payload)) << r.what;
        EXPECT_EQ(QN_Util::EngineRandDrawCount, draws) << r.what;
        EXPECT_EQ(grid.Columns(), 0) << r.what;
    }
}

TEST_F(TerrainLogicGridTest, CellsAreFoundByIndexAndByPointWithinTheGridOnly) {
    MemoryWorldStream payload = Payload(4, 3);
    ASSERT_TRUE(grid.Read(payload));
    EXPECT_EQ(grid.GetCell(3, 2)->bytes[0], 3 + 6);
    EXPECT_EQ(grid.GetCell(3, 2)->bytes[1], 2);
    EXPECT_EQ(grid.GetCell(4, 0), nullptr);
    EXPECT_EQ(grid.GetCell(0, 3), nullptr);
    EXPECT_EQ(grid.GetCell(-1, 0), nullptr);
    // The origin is (100, 5, 200); cells are 2.5 units.
    EXPECT_EQ(grid.CellAt(107.6f, 202.4f), grid.GetCell(3, 0));
    // (99 - 100) / 2.5 is -0.4, which becomes 0, so a point less than one cell before the origin
    // still finds the first cell.
    EXPECT_EQ(grid.CellAt(99.0f, 200.0f), grid.GetCell(0, 0)) << "truncated toward zero";
    EXPECT_EQ(grid.CellAt(110.1f, 200.0f), nullptr);
    // The element lookup rounds to the nearest cell line first.
    EXPECT_EQ(grid.ElementAt(101.5f, 200.0f), &grid.Element(1));
    grid.GetCell(0, 0)->bytes[0] = TerrainLogicGrid::kNoElement;
    EXPECT_EQ(grid.ElementAt(100.0f, 200.0f), nullptr);

    MemoryWorldStream written;
    MemoryWorldStream original = Payload(4, 3);
    // The payload gave this cell type 0, so the kNoElement mark is taken back before the written
    // bytes are compared.
    grid.GetCell(0, 0)->bytes[0] = 0;
    grid.Write(written);
    EXPECT_EQ(written.Bytes(), original.Bytes());
    EXPECT_EQ(grid.FileSize(), static_cast<std::int32_t>(written.Bytes().size()));

    TerrainLogicGrid empty;
    EXPECT_EQ(empty.GetCell(0, 0), nullptr);
}

// Each write goes through the mutable access, as the grid's writers make theirs: the cells' digest, kept between
// changes, is taken again after each.
TEST_F(TerrainLogicGridTest, TheDigestSeesEveryCellByteWrittenAfterItWasTaken) {
    MemoryWorldStream payload = Payload(4, 3);
    ASSERT_TRUE(grid.Read(payload));
    const auto digestOf = [](const TerrainLogicGrid& g) {
        QN_Util::StateHasher hasher;
        g.AddToStateHash(hasher);
        return hasher.Value();
    };
    const std::uint64_t digest = digestOf(grid);
    for (std::int32_t x = 0; x < 4; ++x) {
        for (std::int32_t z = 0; z < 3; ++z) {
            for (std::size_t byte = 0; byte < sizeof(TerrainCell); ++byte) {
                // Flipping the lowest bit always changes the byte and flipping it again restores
                // it, so the digest has to leave its first value and then come back to it. GetCell
                // is called anew for each write, not kept in a variable, because a digest was
                // taken in between.
                grid.GetCell(x, z)->bytes[byte] ^= 1;
                EXPECT_NE(digestOf(grid), digest) << x << "," << z << " byte " << byte;
                grid.GetCell(x, z)->bytes[byte] ^= 1;
                EXPECT_EQ(digestOf(grid), digest) << x << "," << z << " byte " << byte;
            }
        }
    }
    EXPECT_EQ(digestOf(grid), digest);
}

TEST_F(TerrainLogicGridTest, TheElementFileFillsTheDebugTableFromTheWorkingFolder) {
    testsupport::FixtureFolder folder;
    // Declared after folder, so it is destroyed first and the working folder changes back before
    // the fixture's folder goes.
    testsupport::ScopedCurrentFolder inside(folder.Path());
    TerrainLogicGrid defaults;
    defaults.Allocate(2, 2, {0, 0, 0});
    EXPECT_EQ(defaults.Element(0).values[0], -1) << "no element file: the defaults stay";
    EXPECT_EQ(defaults.GetCell(1, 1)->bytes[0], TerrainLogicGrid::kUnfilled);

    folder.WriteFile("3d_elements.txt", "version line\r\n"
                                        "# not before the start\r\n");
    // Written behind the program's back: its cached listing of the folder must not hide the file.
    platform::fs::ForgetAllFolders();
    TerrainLogicGrid stopped;
    stopped.LoadElements("3D_Elements.txt");
    EXPECT_EQ(stopped.Element(0).name[0], '\0');

    // Rows start after the & line. The empty line takes no element number, so Road is element 1,
    // and the quotes keep the tab in its name from splitting it.
    std::string text = "header\r\n&\r\n"
                       "Grass\t1\t2\t\t3\r\n"
                       "\r\n"
                       "\"Road\tone\"\t-7\tx9\r\n";
    text += std::string(60, 'N') + "\t1\r\n";
    text += "#\r\nAfter\t5\r\n";
    folder.WriteFile("3d_elements.txt", text);
    platform::fs::ForgetAllFolders();
    // The name differs in letter case from the file written above and still finds it. The call
    // returns false although the table has been filled.
    ASSERT_FALSE(grid.LoadElements("3D_Elements.txt"));
    const TerrainElement& grass = grid.Element(0);
    EXPECT_STREQ(grass.name.data(), "Grass");
    EXPECT_EQ(grass.values[0], 1);
    EXPECT_EQ(grass.values[1], 2);
    EXPECT_EQ(grass.values[2], 3) << "consecutive tabs make no empty field";
    EXPECT_EQ(grass.values[3], 0) << "missing fields give 0";
    EXPECT_EQ(grass.values[50], 0);
    EXPECT_EQ(grass.id, -1);
    const TerrainElement& road = grid.Element(1);
    EXPECT_STREQ(road.name.data(), "Road\tone");
    EXPECT_EQ(road.values[0], -7);
    EXPECT_EQ(road.values[1], 0) << "a field without digits gives 0";
    EXPECT_EQ(std::string(grid.Element(2).name.data()), std::string(49, 'N'));
    EXPECT_EQ(grid.Element(3).values[0], -1) << "reading ended at '#'";
}

} // namespace
} // namespace worldtest
