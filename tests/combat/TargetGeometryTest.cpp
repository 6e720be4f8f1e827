/*
 * Checks how a shooter's aim is worked out from positions and how the cover of his target is
 * chosen. The geometry call takes the aim point from the target, or keeps the one already stored
 * when its flag is set, then derives distance, cell and heading from it. The cover call needs a
 * target too and stores a pair of concealment and protection. Both report false when there is
 * nothing to work from.
 */
#include "combat/TargetGeometry.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "combat/GridRules.h"
#include "tests/combat/EngageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace combat::test {
namespace {

class TargetGeometry : public EngageTest {};

TEST_F(TargetGeometry, TheAimFollowsTheTargetOrKeepsThePoint) {
    battle::soldier& shooter = Man(0, 10.0f, 50.0f);
    battle::soldier& target = Man(1, 40.0f, 10.0f);
    shooter.target.target_soldier = target.identity.soldier_index;
    ASSERT_TRUE(update_geometry(shooter, false));
    // Without a battlefield the ground stands at 0.
    EXPECT_FLOAT_EQ(shooter.target_point.x, 40.0f);
    EXPECT_FLOAT_EQ(shooter.target_point.y, 0.0f);
    EXPECT_FLOAT_EQ(shooter.aim_vector.y, -EngageTest::kGround);
    // The ground distance is 50, from 30 across and 40 along; the drop of 5 enters the aim
    // distance but vanishes in the whole-number distance below.
    EXPECT_FLOAT_EQ(shooter.aim_distance, std::sqrt(2500.0f + 25.0f));
    EXPECT_EQ(shooter.target.distance, 50);
    EXPECT_EQ(shooter.target.target_cell_x, 40);
    EXPECT_EQ(shooter.target.target_cell_z, 10);
    // Headings count from negative z towards positive x and are cut to whole degrees: atan(30 /
    // 40) is 36.87.
    EXPECT_EQ(shooter.target.heading_degrees, 36);
    EXPECT_FLOAT_EQ(shooter.aim_point.z, 10.0f);

    // A vehicle target is aimed at through its team's position.
    battle::team_at(target.identity.team_index)->position = {70.0f, 0.0f, 50.0f};
    // The soldier target stays set, so a distance of 60 and not 50 shows that the vehicle goes
    // first.
    shooter.target.target_vehicle = 0;
    shooter.target.target_team = target.identity.team_index;
    ASSERT_TRUE(update_geometry(shooter, false));
    EXPECT_EQ(shooter.target.heading_degrees, 90);
    EXPECT_EQ(shooter.target.distance, 60);

    // A kept point stays; with no target and no kept point there is nothing to aim at.
    shooter.target_point = {10.0f, 3.0f, 20.0f};
    ASSERT_TRUE(update_geometry(shooter, true));
    EXPECT_EQ(shooter.target.distance, 30);
    shooter.target.target_vehicle = shooter.target.target_soldier = battle::kNone;
    EXPECT_FALSE(update_geometry(shooter, false));
    // A shooter of kind 2 is refused even with a point to keep.
    shooter.kind = 2;
    EXPECT_FALSE(update_geometry(shooter, true));
}

TEST_F(TargetGeometry, ACrewManAimsFromHisVehicle) {
    // His own position is far off on purpose: measured from there the distance would be about 255,
    // not 20.
    battle::soldier& crewman = Man(0, 200.0f, 200.0f);
    crewman.riding = 1;
    const battle::TeamRecordIndex index = Battle().new_team_record();
    crewman.identity.team_record_index = index;
    battle::team_record_at(index)->position = {10.0f, 0.0f, 10.0f};
    crewman.target_point = {10.0f, 0.0f, 30.0f};
    ASSERT_TRUE(update_geometry(crewman, true));
    EXPECT_EQ(crewman.target.distance, 20);
    EXPECT_EQ(crewman.target.heading_degrees, 180);
}

struct CoverCase {
    std::string name;
    std::int32_t targetKind;
    std::int32_t indirect;
    std::int32_t concealsVehicles;
    std::int32_t concealment;
    std::int32_t protection;
};

TEST_F(TargetGeometry, CoverPairByFireAndTarget) {
    // A copy is changed, so the shared fixture elements keep their values for other tests.
    auto elements = std::make_unique<RV_GameSystem::ElementDataBase>(FixtureElements());
    RV_GameSystem::ElementRecord& open = elements->records[kind::kOpen];
    for (int slot = 9; slot <= 16; ++slot) {
        // Each slot holds ten times its number, so an expected 120 and 160 name slots 12 and 16 as
        // the pair that was read.
        open[static_cast<std::size_t>(slot)] = slot * 10;
    }
    grids_.cells.elements = elements.get();
    const std::vector<CoverCase> cases{
        {"indirect fire reads the ground", 0, 1, 0, 120, 160},
        {"a man on foot has his own", 0, 0, 0, 333, 444},
        {"a vehicle in the open", 2, 0, 0, 110, 150},
        {"a vehicle under concealing ground", 2, 0, 1, 90, 130},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        open[element_slot::kConcealsVehicles] = c.concealsVehicles;
        battle::soldier& shooter = Man(0, 10.0f, 50.0f);
        battle::soldier& target = Man(1, 40.0f, 10.0f);
        target.kind = c.targetKind;
        target.concealment = 333;
        target.protection = 444;
        shooter.target.indirect = c.indirect;
        shooter.target.target_soldier = target.identity.soldier_index;
        EXPECT_TRUE(update_target_cover(shooter));
        EXPECT_EQ(shooter.target.target_concealment, c.concealment);
        EXPECT_EQ(shooter.target.target_protection, c.protection);
    }
    battle::soldier& alone = Man(0, 10.0f, 50.0f);
    // Without a target both values become -1, so no cover from an earlier target lingers.
    EXPECT_FALSE(update_target_cover(alone));
    EXPECT_EQ(alone.target.target_concealment, -1);
    EXPECT_EQ(alone.target.target_protection, -1);
    // The copy dies with this test body while grids_ lives on in the fixture, so the pointer goes
    // back first.
    grids_.cells.elements = &FixtureElements();
}

} // namespace
} // namespace combat::test
