#pragma once

#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "combat/CombatGrids.h"
#include "combat/UnitMovement.h"
#include "tests/combat/GridFixture.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "util/Installed.h"

#include <memory>
#include <string>
#include <vector>

namespace combat::test {

// A battlefield of the fixture map with the engine's splines and generator running: soldiers and vehicle records
// made here stand in the battle's tables until the test ends.
class MovementTest : public enginetest::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the grids over the map.
    void UseMap(const std::vector<std::string>& map);
    // A unit standing on the centre of cell (x, z), its occupancy marked; vehicles get a record of their own.
    battle::soldier& Add(std::int32_t kind, std::int32_t side, std::int32_t x, std::int32_t z);
    battle::team_record& RecordOf(const battle::soldier& unit);
    // Plays an animation of his own that covers `groundSpeed` units a second (0: one that stands still).
    void Gait(battle::soldier& unit, float groundSpeed);
    engine::Vector3 Centre(std::int32_t x, std::int32_t z) const;
    std::int32_t Index(std::int32_t x, std::int32_t z) const { return grids.cells.index_of(x, z); }
    std::uint32_t& Word(std::int32_t x, std::int32_t z) { return grids.cells.word(Index(x, z)); }

    std::unique_ptr<GridFixture> fixture;
    CombatGrids grids;
    // The soldiers' own placing, paths, cover and sight find the grids where the battle's do.
    QN_Util::ScopedInstall<decltype(battleGrids)> useGrids{battleGrids, grids};
    UnitMovement movement{grids};

private:
    std::vector<std::unique_ptr<battle::soldier>> soldiers_;
    std::vector<std::unique_ptr<battle::team_record>> records_;
    std::vector<std::int32_t> gaits_;
};

} // namespace combat::test
