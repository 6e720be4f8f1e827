/*
 * Checks the readout of the terrain cell under the cursor. The fixture builds a small grid, writes
 * two element records into the global element table, points the global terrain and the world
 * bounds at the grid and turns the frame-rate line on. A step of the order placement then stores
 * the cell and its element value, which the tests read from the placement directly or through
 * BattleViewLink's probe.
 */
#include "battleview/BattleViewLink.h"
#include "battleview/WorldBounds.h"
#include "battleview/orders/CursorPicks.h"
#include "gamedata/ElementTable.h"
#include "shell/base/SharedState.h"
#include "tests/battleview/orders/OrderFixture.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <gtest/gtest.h>

namespace ordertest {
namespace {

constexpr std::int32_t kFlaggedElement = 3;
constexpr std::int32_t kPlainElement = 4;

// A 20 x 20 grid from the world's origin whose cell (4, 8), under world (10, 20), holds a flagged element with the
// value 40 and a second byte of 77, and whose cell (5, 8) holds an unflagged one.
class CursorReadoutTest : public OrderPlacementTest {
protected:
    // The element table is global, so it is copied before the records are changed and put back by
    // the destructor.
    CursorReadoutTest() : savedElements_(RV_GameSystem::elements_data_base) {
        grid_.Allocate(20, 20, {0.0f, 0.0f, 0.0f});
        grid_.GetCell(4, 8)->bytes = {kFlaggedElement, 77, 0, 0};
        grid_.GetCell(5, 8)->bytes = {kPlainElement, 0, 0, 0};
        auto& records = RV_GameSystem::elements_data_base.records;
        records[kFlaggedElement][RV_GameSystem::element_slot::kFlags] = 2;
        records[kFlaggedElement][10] = 40;
        records[kFlaggedElement].SetText(0, 24, "Hedge");
        records[kPlainElement][RV_GameSystem::element_slot::kFlags] = 0;
        // The same 40 as the flagged element: only the flags differ, so a value of 0 for this cell
        // must come from them.
        records[kPlainElement][10] = 40;
        EnvironmentTerrainLogic = &grid_;
        WorldBounds::Initialize(nullptr, &grid_);
        shell::ShowFrameRate = 1;
    }
    // Runs before the members are destroyed, so the globals let go of grid_ while it still exists.
    ~CursorReadoutTest() override {
        shell::ShowFrameRate = 0;
        WorldBounds::Initialize(nullptr, nullptr);
        EnvironmentTerrainLogic = nullptr;
        RV_GameSystem::elements_data_base = savedElements_;
    }

    RV_GameSystem::ElementDataBase savedElements_;
    TerrainLogicGrid grid_;
};

TEST_F(CursorReadoutTest, TheFrameRateLineReadsTheCellUnderTheCursor) {
    Step(10, 20, false);
    EXPECT_EQ(placement_.GetCursorColumn(), 4);
    EXPECT_EQ(placement_.GetCursorRow(), 8);
    // The record's 40 is not shown raw: the readout gives 5.
    EXPECT_EQ(placement_.GetCursorElementValue(), 5);

    BattleViewLink view;
    const QN_Util::ScopedInstall usePlacement(orderPlacement, placement_);
    ASSERT_TRUE(view.OrderPlacementExists());
    const shell::BattleViewServices::PointerProbe probe = view.ProbeUnderPointer();
    EXPECT_EQ(probe.groundHeight, 0.0f);
    EXPECT_EQ(probe.elementValue, 5);
    EXPECT_EQ(probe.cellByte, 77);
    EXPECT_EQ(probe.elementName, "Hedge");

    Step(13, 20, false);
    EXPECT_EQ(placement_.GetCursorColumn(), 5);
    EXPECT_EQ(placement_.GetCursorElementValue(), 0);
}

TEST_F(CursorReadoutTest, APointFarOffTheMapHasNoCell) {
    // 1e30 does not fit a 32-bit integer, and converting such a float is undefined, so range
    // matters before any cell index is formed. The last point lies just below the grid's origin.
    for (const engine::Vector3& point : {engine::Vector3{1e30f, 0.0f, 20.0f}, engine::Vector3{10.0f, 0.0f, -1e30f},
                                         engine::Vector3{-4.0f, 0.0f, 20.0f}}) {
        const CursorCell cell = CursorCellAt(point);
        EXPECT_EQ(cell.column, battle::kNone);
        EXPECT_EQ(cell.row, battle::kNone);
        EXPECT_EQ(cell.elementValue, 0);
    }
}

TEST_F(CursorReadoutTest, WithTheFrameRateLineOffTheCursorIsNotRead) {
    // The constructor turned the line on; with it off, the step leaves the column at kNone.
    shell::ShowFrameRate = 0;
    Step(10, 20, false);
    EXPECT_EQ(placement_.GetCursorColumn(), battle::kNone);
}

} // namespace
} // namespace ordertest
