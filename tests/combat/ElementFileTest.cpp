/*
 * Writes the kit's element table to a text file in the test's data folder, has the game's own
 * loader read it back, and checks the loaded global table through the slot numbers the grid uses.
 * Writer and loader thus have to agree on column order, and both on the slot constants. The load
 * comes first, since each later check, the rubble lookups included, looks at elements from that
 * file.
 */
#include "combat/BattleGrid.h"
#include "combat/GridRules.h"
#include "tests/gamedata/support/DataFolder.h"
#include "tools/datakit/scenarios/SampleDatabases.h"
#include "tools/datakit/world/BattleElements.h"
#include "world/buildings/BuildingElements.h"

#include <gtest/gtest.h>

namespace combat {
namespace {

using ElementFileTest = gamedatatest::DataFolderTest;

// Reads the loaded global table directly. The casts turn a negative type or slot into a huge
// index, so pass only real ones.
std::int32_t Slot(std::int32_t type, int slot) {
    return RV_GameSystem::elements_data_base.records[static_cast<std::size_t>(type)][static_cast<std::size_t>(slot)];
}

// The kit's element file read by the game's loader lands every value in the slot the grid reads it from.
TEST_F(ElementFileTest, TheKitsElementsCarryTheirMeaningsIntoTheGridsSlots) {
    WriteData("3d_elements.txt", datakit::ElementFile(datakit::BattleElements()));
    // Asserted rather than expected: after a failed load the checks below would compare whatever
    // the table held before.
    ASSERT_TRUE(battle_grid::load_elements("3d_elements.txt"));
    ASSERT_EQ(RV_GameSystem::elements_data_base.count, datakit::BattleElementCount);
    struct Case {
        std::int32_t type;
        std::int32_t flags;
        std::int32_t height;
        std::int32_t standingSpeed;
        bool onFoot;
        bool byVehicle;
    };
    for (const Case& c : {
             Case{datakit::RoadElement, 0, 0, 90, true, true},
             Case{element_type::kLargeObstacle, element_flag::kSolid, 24, 10, false, false},
             Case{element_type::kLargeBuilding,
                  element_flag::kSolid | element_flag::kVehicleEntry | element_flag::kBuilding, 40, 40, true, false},
             Case{element_type::kSmallObstacles[0], 0, 8, 30, true, false},
             Case{element_type::kCrouchGround, 0, 0, 30, true, false},
             Case{element_type::kCrater, 0, 0, 35, true, true},
             Case{element_type::kRoughGround, 0, 0, 45, true, true},
             Case{datakit::MinefieldElement, element_flag::kMined, 0, 70, true, true},
             Case{datakit::HedgerowElement, element_flag::kFlammable, 16, 30, true, true},
         }) {
        EXPECT_EQ(Slot(c.type, element_slot::kFlags), c.flags) << c.type;
        EXPECT_EQ(Slot(c.type, element_slot::kHeight), c.height) << c.type;
        // Offset 2 is the standing posture, the value the fixtures put in `animation.posture` for
        // a standing man; the foot-passage slots below use the same offset.
        EXPECT_EQ(Slot(c.type, element_slot::kSpeed + 2), c.standingSpeed) << c.type;
        EXPECT_EQ(Slot(c.type, element_slot::kFootPass + 2) != 0, c.onFoot) << c.type;
        EXPECT_EQ(Slot(c.type, element_slot::kVehicleValue) != 0, c.byVehicle) << c.type;
    }
    // Two offsets of the sight cost with different values, 300 and 40, so a shifted column shows.
    EXPECT_EQ(Slot(datakit::HedgerowElement, element_slot::kSightCost), 300);
    EXPECT_EQ(Slot(datakit::HedgerowElement, element_slot::kSightCost + 3), 40);
    // A destroyed house's cells turn to rubble.
    EXPECT_EQ(DestroyedElement(element_type::kLargeBuilding), datakit::RubbleElement);
    EXPECT_EQ(DestroyedElement(datakit::FarmhouseElement), datakit::RubbleElement);
    // An element that leaves no rubble answers 0.
    EXPECT_EQ(DestroyedElement(datakit::RoadElement), 0);
}

} // namespace
} // namespace combat
