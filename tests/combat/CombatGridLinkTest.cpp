/*
 * Creates and frees battles with a CombatGridLink installed and looks at what becomes of the
 * program's CombatGrids. Creation builds them from the environment's terrain map and makes them
 * the Ground(); free_battle drops them. Terrain, buildings and weapon rows must therefore be in
 * place before the creation call. An empty or non-square map, or a weapon table lacking needed
 * rows, leaves no grids.
 */
#include "combat/CombatGridLink.h"

#include "battle/records/BattleCreation.h"
#include "battle/records/Scenario.h"
#include "battle/records/WeaponTable.h"
#include "combat/CombatGrids.h"
#include "combat/WeaponData.h"
#include "shell/base/SharedState.h"
#include "world/EnvironmentSystem.h"
#include "world/buildings/Buildings.h"

#include "tests/combat/GridFixture.h"
#include "tests/combat/WeaponTableFixture.h"

#include <gtest/gtest.h>

namespace combat::test {
namespace {

// The program's grids and their link installed, with an environment whose terrain map the test fills, and a weapon
// table holding the rows a battle needs.
class CombatGridLinkTest : public ::testing::Test {
protected:
    CombatGridLinkTest() {
        weapons.Set(3, {{weapon_col::kId, battle::kMineShotId}});
        EnvironmentInitParams params;
        params.createSky = false;
        EXPECT_TRUE(InitEnvironmentSystem(params));
        GetEnvironmentSystem(&world);
        grids.cells.elements = &FixtureElements();
        battleGrids.Install(grids);
        battle::combatLink.Install(link);
    }
    // The battle is freed while the link is still installed, so that its grids are dropped through
    // it; the rest then goes in the reverse order of the constructor.
    ~CombatGridLinkTest() override {
        battle::free_battle();
        battle::combatLink.Remove(link);
        battleGrids.Remove(grids);
        ShutdownEnvironmentSystem();
    }

    combat_test::WeaponTableFixture weapons{5};
    EnvironmentSystemInfo world;
    CombatGrids grids;
    // Declared after grids because it is built from them: members are destroyed in reverse order,
    // so the link goes first.
    CombatGridLink link{grids};
};

TEST_F(CombatGridLinkTest, EitherCreationBuildsTheGridsOnTheLoadedMapAndFreeDropsThem) {
    world.terrainLogic->Allocate(16, 16, {0.0f, 0.0f, 0.0f});
    for (const auto create : {&battle::create_battle_from_task_forces, &battle::create_battle_from_scenario}) {
        create(0, 0);
        ASSERT_TRUE(grids.Exists());
        EXPECT_EQ(grids.squares.square_count, 16);
        // The cast compares addresses of the same base. CombatGrids has more than one base, so a
        // GroundCells part need not start where the whole object does.
        EXPECT_EQ(&Ground(), static_cast<GroundCells*>(&grids));
        battle::free_battle();
        EXPECT_FALSE(grids.Exists());
        EXPECT_NE(&Ground(), static_cast<GroundCells*>(&grids));
    }
}

TEST_F(CombatGridLinkTest, TheGridsTieTheBuildingsToTheirCells) {
    // The element table is global, so a copy is kept and put back at the end. The checks between
    // are EXPECTs, which carry on after a failure and so still reach the restore.
    const RV_GameSystem::ElementDataBase saved = RV_GameSystem::elements_data_base;
    constexpr std::uint8_t kHouse = 40;
    RV_GameSystem::elements_data_base.records[kHouse][RV_GameSystem::element_slot::kFlags] = 8;
    world.terrainLogic->Allocate(16, 16, {0.0f, 0.0f, 0.0f});
    world.terrainLogic->GetCell(4, 5)->bytes = {kHouse, 0, 0, 0};
    TheBuildings.slots[0] = std::make_unique<Building>(0);
    // With cells 2.5 wide, 11 / 2.5 = 4.4 and 13 / 2.5 = 5.2, which puts the building in cell (4,
    // 5), where the house element was written.
    TheBuildings.slots[0]->position = {11.0f, 0.0f, 13.0f};
    TheBuildings.count = 1;
    battle::create_battle_from_scenario(0, 0);
    EXPECT_EQ(TheBuildings.slots[0]->mapNumber, 1);
    EXPECT_EQ(FindBuildingAtCell(grids.cells.index_of(4, 5)), 0);
    FreeBuildings();
    RV_GameSystem::elements_data_base = saved;
}

TEST_F(CombatGridLinkTest, WithoutAMapOrWithOneTheGridsRefuseThereAreNoGrids) {
    battle::create_battle_from_task_forces(0, 0);
    EXPECT_FALSE(grids.Exists()) << "no world loaded";

    world.terrainLogic->Allocate(16, 12, {0.0f, 0.0f, 0.0f});
    battle::create_battle_from_task_forces(0, 0);
    EXPECT_FALSE(grids.Exists()) << "not square";
}

TEST_F(CombatGridLinkTest, AWeaponTableWithoutTheRowsTheRulesNameRefusesTheBattle) {
    world.terrainLogic->Allocate(16, 16, {0.0f, 0.0f, 0.0f});
    for (const std::int32_t rows : {0, 2, 4}) {
        const combat_test::WeaponTableFixture lacking(rows);
        battle::create_battle_from_task_forces(0, 0);
        EXPECT_FALSE(grids.Exists()) << rows;
        EXPECT_FALSE(shell::BattleCreated) << rows;
    }
    // Five rows are as many as the fixture's own table has, but none was given the mine shot's id,
    // so length alone does not get a battle accepted.
    const combat_test::WeaponTableFixture withoutMine(5);
    battle::create_battle_from_task_forces(0, 0);
    EXPECT_FALSE(grids.Exists());
}

} // namespace
} // namespace combat::test
