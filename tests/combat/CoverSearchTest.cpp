/*
 * Tests choose_cover_position, which moves the given point to the cell it picks and returns a
 * negative number when it refuses. The search makes one random draw a pass, so the draw log
 * installed in SetUp tells how many sizes were tried. The cases cover a map with no free cell, a
 * hedge that outscores its surroundings, and a soldier who is riding.
 */
#include "combat/CoverSearch.h"
#include "combat/CellTests.h"
#include "combat/CombatDraws.h"
#include "combat/GridRules.h"
#include "tests/combat/MovementFixture.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

#include <vector>

namespace combat::test {
namespace {

class CoverSearchTest : public MovementTest {
protected:
    // A fresh battlefield and engine for the next case.
    void Restart() {
        // Ends with SetUp because gtest still calls TearDown after the test body, which needs a
        // running fixture to take down.
        TearDown();
        enginetest::ShutDownEngine();
        SetUp();
    }
    void SetUp() override {
        MovementTest::SetUp();
        drawLog.Install(draws);
        // Seeded last, so that draws made while the base fixture sets up cannot shift the sequence
        // the test starts from.
        QN_Util::SeedCRand(108);
    }
    void TearDown() override {
        drawLog.Remove(draws);
        MovementTest::TearDown();
    }

    // The fixture's elements, with the hedge's cover-search values raised and name-like bytes in every type's first
    // slots, which the search must never read.
    void UseCoverElements() {
        // Changes are made to a copy, leaving the shared fixture table alone. The grids keep a
        // pointer to it, which is why the copy is a member and not a local.
        elements = FixtureElements();
        for (auto& record : elements.records) {
            for (std::size_t slot = 0; slot < 8; ++slot) {
                // Read as a score this would be 1,094,795,585 for every type, and the hedge's 400
                // would no longer stand out.
                record[slot] = 0x41414141;
            }
        }
        auto& hedge = elements.records[kind::kHedge];
        for (std::size_t stance = 0; stance < 4; ++stance) {
            hedge[element_slot::kCoverChoice + stance] = 400;
            hedge[element_slot::kCoverChoiceBonus + stance] = 2;
        }
        grids.cells.elements = &elements;
    }

    RV_GameSystem::ElementDataBase elements;
    DrawLog draws;
};

TEST_F(CoverSearchTest, EveryCellBlockedGrowsTheSearchTo20AndSettlesOnTheFirstCellOfTheLast) {
    UseMap(std::vector<std::string>(24, std::string(24, '#')));
    battle::soldier& unit = Add(0, 0, 12, 12);
    engine::Vector3 point = Centre(12, 12);
    // The search overwrites point, and the expected footprint has to be worked out from the place
    // first asked for.
    const engine::Vector3 asked = point;
    EXPECT_EQ(choose_cover_position(unit, point, 2, 0.0f, 1, 0), 0);
    // One draw a pass: sizes 2 to 20.
    EXPECT_EQ(draws.draws.size(), 19u);
    const std::int32_t first = grids.cells.footprint_cells(asked, 20, 0, heading_to_octant(0.0f))[0];
    // A cell index is x * cols + z, so with 24 columns index 300 gives x = 12 and z = 12, a point
    // at (30, 30). That is the cell's corner, with no half cell added.
    EXPECT_FLOAT_EQ(point.x, static_cast<float>(first / grids.cells.cols) * 2.5f);
    EXPECT_FLOAT_EQ(point.z, static_cast<float>(first % grids.cells.cols) * 2.5f);
    EXPECT_FLOAT_EQ(point.y, asked.y);
}

TEST_F(CoverSearchTest, TheSearchTakesTheBestScoringFreeCellByItsOwnValuesInOnePass) {
    struct Case {
        const char* name;
        bool hedgeTaken;
        bool chosen;
    };
    const Case cases[] = {{"free hedge", false, true}, {"hedge occupied", true, false}};
    for (const Case& c : cases) {
        auto map = OpenMap(12);
        map[6][7] = 'h';
        UseMap(map);
        UseCoverElements();
        battle::soldier& unit = Add(0, 0, 6, 5);
        if (c.hedgeTaken) {
            Add(0, 1, 6, 7);
        }
        // Restart leaves the log's contents alone, so draws of the case before would be counted
        // too.
        draws.draws.clear();
        engine::Vector3 point = Centre(6, 6);
        EXPECT_GE(choose_cover_position(unit, point, 3, 0.0f, 1, 0), 0) << c.name;
        EXPECT_EQ(draws.draws.size(), 1u) << c.name;
        // Exact comparison works here because 15 and 17.5 are both exact as floats.
        const bool onHedge = point.x == 6 * 2.5f && point.z == 7 * 2.5f;
        EXPECT_EQ(onHedge, c.chosen) << c.name;
        Restart();
    }
}

TEST_F(CoverSearchTest, ARiderIsRefusedWithoutADrawAndThePointStays) {
    UseMap(OpenMap(8));
    battle::soldier& unit = Add(0, 0, 3, 3);
    unit.riding = 1;
    engine::Vector3 point = Centre(4, 4);
    EXPECT_EQ(choose_cover_position(unit, point, 3, 0.0f, 1, 0), -1);
    // A draw spent on a refusal would shift the random sequence for whatever draws next.
    EXPECT_TRUE(draws.draws.empty());
    EXPECT_FLOAT_EQ(point.x, Centre(4, 4).x);
}

} // namespace
} // namespace combat::test
