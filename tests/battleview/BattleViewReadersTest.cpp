/*
 * Checks what the battle view's readers tell the camera, the buildings, the weather globe and the
 * sound scene about a running battle. SetUp fills the global world state with a small map, one
 * house and one pond, and then creates the readers; TearDown drops the readers before it clears
 * that state. The tests put soldiers in the battle, move the one global camera and compare what
 * comes out. As the camera and most of the state outlive a test, whatever a test changes has to be
 * put back.
 */
#include "battleview/BattleViewReaders.h"
#include "battle/CurrentSelection.h"
#include "battleview/CameraControllerClass.h"
#include "battleview/WorldBounds.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/ElementTable.h"
#include "shell/audio/SoundScene.h"
#include "shell/base/SharedState.h"
#include "tests/battle/records/support/TestBattle.h"
#include "tests/battleview/CameraFakes.h"
#include "util/RefPtr.h"
#include "world/buildings/Buildings.h"
#include "world/land/LandSystem.h"
#include "world/terrainlogic/TerrainLogicGrid.h"
#include "world/water/WaterAnimClass.h"
#include "world/weather/WeatherGlobeState.h"

#include <gtest/gtest.h>

#include <memory>

namespace battleviewtest {
namespace {

// The step given to every camera update here; the tests check the camera after a single one.
constexpr float kStep = 0.035f;
// In radians; a heading or yaw of this size looks along +x, and it equals the 90 degrees used in
// orders.
constexpr float kHalfPi = 1.5707964f;
constexpr std::uint8_t kHouse = 41;
constexpr std::uint8_t kWater = 11;
constexpr std::uint8_t kField = 0;
constexpr float kFloor = 6.0f;

// A battle on the battle screen over land without heights and a 40 x 40 terrain-logic grid of 2.5-unit cells (100 x 100
// units of flat ground), a house on cells (10, 10)-(11, 11) whose floor is 6 units up and a pond on cell (20, 20), the
// battle view's readers installed as the game installs them, and the game's one camera.
class BattleViewReadersTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The element table is global and the next line changes it, so a full copy is kept for
        // TearDown.
        savedElements_ = RV_GameSystem::elements_data_base;
        RV_GameSystem::elements_data_base.records[kHouse][RV_GameSystem::element_slot::kFlags] = 8;
        grid_.Allocate(40, 40, {0.0f, 0.0f, 0.0f});
        // Every cell is first written as field, so the house and the pond have to be laid over it
        // afterwards.
        for (std::int32_t i = 0; i < 40; ++i) {
            for (std::int32_t j = 0; j < 40; ++j) {
                grid_.GetCell(i, j)->bytes = {kField, 0, 0, 0};
            }
        }
        for (const auto& [i, j] : {std::pair{10, 10}, {10, 11}, {11, 10}, {11, 11}}) {
            // The second byte, 1, is the same number as the building's mapNumber below, while the
            // building itself sits in slot 0. The tests therefore expect building 0 on these
            // cells.
            grid_.GetCell(i, j)->bytes = {kHouse, 1, 0, 0};
        }
        grid_.GetCell(20, 20)->bytes = {kWater, 0, 0, 0};
        // These globals point at members of the fixture, so TearDown must null them before the
        // members are destroyed.
        EnvironmentTerrainLogic = &grid_;
        EnvironmentLand = &land_;
        TheBuildings.slots[0] = std::make_unique<Building>(0);
        TheBuildings.slots[0]->mapNumber = 1;
        TheBuildings.slots[0]->floorHeight = kFloor;
        TheBuildings.count = 1;
        WorldBounds::sizeX = 100.0f;
        WorldBounds::sizeZ = 100.0f;
        WorldBounds::origin = {0.0f, 0.0f, 0.0f};
        shell::ScreenState = shell::kBattleScreen;
        shell::BattleCreated = true;
        shell::BattleWorldLoaded = true;
        reader_ = std::make_unique<BattleViewReaders>();
        // An earlier test may have left the camera following or turned, so each test starts it
        // free and looking straight ahead.
        TheCameraController.SetFreeMode();
        TheCameraController.SetOrientation({0.0f, 0.0f, 0.0f});
    }
    void TearDown() override {
        // The readers go first, while the battle and the world they read are still in place.
        reader_.reset();
        QN_AI::CurrentSelection.Clear();
        shell::ScreenState = 0;
        shell::BattleCreated = false;
        shell::BattleWorldLoaded = false;
        shell::RevealAll = false;
        WaterLevel = 0.0f;
        TheWeatherGlobeState = {};
        FreeBuildings();
        EnvironmentTerrainLogic = nullptr;
        EnvironmentLand = nullptr;
        RV_GameSystem::elements_data_base = savedElements_;
        WorldBounds::Initialize(nullptr, nullptr);
        // The camera must not go on following a group or soldier that is about to be deleted.
        TheCameraController.SetFreeMode();
        BattleTest::TearDown();
    }

    // A group of `members` fit riflemen in one team standing at (x, 0, z) upwards along x, facing `heading`.
    battle::full_group& GroupAt(float x, float z, int members = 2, float heading = 0.0f, battle::Side side = 0) {
        battle::full_group& group = NewGroup(side);
        battle::team& team = NewTeam(group, members, battletest::kRifleman, x);
        // NewTeam lines the men up at z = 0, so the team's place is set here and each man's z in
        // the loop below; their x already fits.
        team.position = {x, 0.0f, z};
        team.has_active = 1;
        for (battle::soldier* member = team.first_soldier; member != nullptr; member = member->next_in_team) {
            member->position.z = z;
            member->heading = heading;
        }
        return group;
    }

    static void Place(const engine::Vector3& at) {
        // Setting the position alone is not enough: the update lets the camera's limits act, so
        // the resulting height can differ from the given one. Over the field, a height of 0
        // becomes 2.
        TheCameraController.SetPosition(at);
        TheCameraController.Update(kStep);
    }

    RV_GameSystem::ElementDataBase savedElements_;
    TerrainLogicGrid grid_;
    // No height field: the ground is flat at 0.
    LandSystemClass land_{nullptr};
    FakeCameraInput input_;
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    // Declared after the input and the options, so both installs are undone before the objects
    // they lend are destroyed.
    QN_Util::ScopedInstall<decltype(cameraInputSource)> useInput_{cameraInputSource, input_};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    std::unique_ptr<BattleViewReaders> reader_;
};

// A followed group is seen from 20 units behind and 20 above its centre, so (40, 0, 60) facing +x
// gives an eye at (20, 20, 60). A followed soldier is seen from 3.5 behind and 2 above, which
// gives (36.5, 2, 60).
TEST_F(BattleViewReadersTest, TheCameraFollowsTheBattlesGroupsAndSoldiers) {
    struct Case {
        const char* what;
        bool group;   // follow the group, else its first soldier
        bool dead;    // every member dead
        bool ordered; // the group defends facing 90 degrees
        engine::Vector3 eye;
        float yaw;
    };
    // The group's centre is its team's place (40, 0, 60); its first soldier stands there too, facing +x.
    const Case cases[] = {
        {"behind the group along its leader", true, false, false, {20.0f, 20.0f, 60.0f}, kHalfPi},
        {"behind the group along its defence", true, false, true, {20.0f, 20.0f, 60.0f}, kHalfPi},
        {"first person behind the soldier", false, false, false, {36.5f, 2.0f, 60.0f}, kHalfPi},
        {"a dead soldier's body is still followed", false, true, false, {36.5f, 2.0f, 60.0f}, kHalfPi},
        // No living soldier and no order: nothing tells which way to look, so the camera stays.
        {"a group out of action is not", true, true, false, {50.0f, 30.0f, 50.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a battle of its own, so dead men and orders do not carry over into the
        // next.
        RenewBattle();
        battle::full_group& group = GroupAt(40.0f, 60.0f, 2, kHalfPi);
        if (c.dead) {
            for (battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
                member->life_state = battle::kDead;
            }
        }
        if (c.ordered) {
            // The defence faces the same way as the leader, so this case expects the same eye and
            // yaw as the one without an order.
            group.orders.current_order.SetAroundTargetOrder(battle::Defend, 0, 90, 10, 90);
        }
        // The start lies away from the followed places, so a camera that failed to move would
        // show. In the last case, staying here is the expected result.
        Place({50.0f, 30.0f, 50.0f});
        TheCameraController.SetOrientation({0.0f, 0.0f, 0.0f});
        if (c.group) {
            TheCameraController.FollowGroup(group.group_index, true);
        } else {
            TheCameraController.FollowSoldier(group.first_soldier->identity.soldier_index, true);
        }
        TheCameraController.Update(kStep);
        const engine::Vector3 eye = TheCameraController.GetPosition();
        EXPECT_NEAR(eye.x, c.eye.x, 1e-3f);
        EXPECT_NEAR(eye.y, c.eye.y, 1e-3f);
        EXPECT_NEAR(eye.z, c.eye.z, 1e-3f);
        EXPECT_NEAR(TheCameraController.GetLookAt().x, c.yaw, 1e-5f);
        // Groups and soldiers have unrelated pointer types, so both are cast to void pointers to
        // fit one conditional. The group out of action still counts as followed, although the
        // camera does not move.
        EXPECT_EQ(c.group ? static_cast<void*>(TheCameraController.GetFollowedGroup())
                          : static_cast<void*>(TheCameraController.GetFollowedSoldier()),
                  c.group ? static_cast<void*>(&group) : static_cast<void*>(group.first_soldier));
        // The camera lets go before the next case renews the battle and its group.
        TheCameraController.SetFreeMode();
    }
}

// The battle's fade-in puts the camera behind the selected group once, then it flies free again. Following reads
// the battle and stores nothing in it: the group's kept centre stays as it was.
TEST_F(BattleViewReadersTest, TheFadeInJumpsBehindTheSelectedGroupWithoutTouchingIt) {
    battle::full_group& group = GroupAt(40.0f, 60.0f, 2, kHalfPi);
    // This centre is deliberately far from the team's place at (40, 0, 60): a follow that stored
    // its own result in the group would overwrite it.
    group.centre = {1.0f, 2.0f, 3.0f};
    QN_AI::CurrentSelection.AddGroup(group.group_index);
    Place({50.0f, 30.0f, 50.0f});
    // The call goes through netCamera and not the camera controller, so the installed hook is
    // tested along with the movement.
    QN_Util::InstalledOrBase(QN_Net::netCamera).FollowSelectedGroup();
    TheCameraController.Update(kStep);
    EXPECT_NEAR(TheCameraController.GetPosition().x, 20.0f, 1e-3f);
    EXPECT_EQ(TheCameraController.GetMode(), CameraControlState::kFree);
    EXPECT_FLOAT_EQ(group.centre.x, 1.0f);
    EXPECT_FLOAT_EQ(group.centre.z, 3.0f);
}

// Cell (10, 10) is the house's, (20, 20) the pond's, (30, 30) open field; the floor is 6 units up, the water 3.
TEST_F(BattleViewReadersTest, RoofsAndWaterHoldTheCameraAndTheGlobeIsOffUnderARoof) {
    // The camera is held 2 units above whatever lies below: floor 6 gives 8, water 3 gives 5 and
    // bare ground gives 2. Dividing by the cell size gives the cells: 26 / 2.5 is in cell 10, 51 /
    // 2.5 in cell 20 and 76 / 2.5 in cell 30.
    WaterLevel = 3.0f;
    struct Case {
        const char* what;
        engine::Vector3 at;
        float held;
        bool globe;
        std::int32_t building;
    };
    const Case cases[] = {
        {"inside the house", {26.0f, 11.0f, 26.0f}, 11.0f, false, 0},
        {"low in the house is held on its floor", {26.0f, 0.0f, 26.0f}, kFloor + 2.0f, false, 0},
        {"well over the roof", {26.0f, 17.0f, 26.0f}, 17.0f, true, 0},
        {"over the pond", {51.0f, 0.0f, 51.0f}, 5.0f, true, BuildingTable::kNone},
        {"over the field", {76.0f, 0.0f, 76.0f}, 2.0f, true, BuildingTable::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(c.at);
        EXPECT_NEAR(TheCameraController.GetPosition().y, c.held, 1e-4f);
        EXPECT_EQ(TheWeatherGlobeState.enabled, c.globe);
        const std::optional<BuildingViewers::Camera> view = Viewers().View();
        ASSERT_TRUE(view.has_value());
        // The building is found from the cell alone, so at a height of 17 it is still building 0
        // although the globe is on again.
        EXPECT_EQ(FindBuildingAtCell(view->cell), c.building);
    }
}

// Our own soldier opens the house by standing in it. An enemy in it does so only when everything
// is revealed or the options make all enemies visible, and either one is enough.
TEST_F(BattleViewReadersTest, ABuildingOpensForTheSoldiersThisMachineMaySeeInside) {
    struct Case {
        const char* what;
        battle::Side side;
        bool revealAll;
        bool allEnemiesVisible;
        bool inside;
        bool open;
    };
    const Case cases[] = {
        {"one of ours inside", 0, false, false, true, true},
        {"one of ours outside", 0, false, false, false, false},
        {"an enemy inside", 1, false, false, true, false},
        {"an enemy inside, all revealed", 1, true, false, true, true},
        {"an enemy inside, all enemies visible", 1, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenewBattle();
        shell::RevealAll = c.revealAll;
        // The installed options are this very object, so the change reaches the readers at once.
        options_->allEnemiesVisible = c.allEnemiesVisible;
        // With z at 26, x = 26 falls in the house's cell (10, 10), while x = 60 falls in column
        // 24, outside it.
        const float x = c.inside ? 26.0f : 60.0f;
        GroupAt(x, 26.0f, 1, 0.0f, c.side);
        EXPECT_EQ(Viewers().SeenOccupiedBuildings(),
                  c.open ? std::vector<std::int32_t>{0} : std::vector<std::int32_t>{});
        // The list above is only an answer; this call carries it over into the building's open
        // flag.
        UpdateBuildingVisibility();
        EXPECT_EQ(BuildingAt(0)->open, c.open ? 1 : 0);
    }
}

TEST_F(BattleViewReadersTest, TheSoundSceneHearsTheBattleFromTheCamera) {
    // The spot is open field and 40 units up, well above the height where the camera is held, so
    // the position should come back unchanged.
    Place({30.0f, 40.0f, 70.0f});
    TheCameraController.SetOrientation({kHalfPi, 0.5f, 0.0f});
    const shell::SoundScene* scene = shell::soundScene.Get();
    // The pointer is used right below, so a missing scene has to end the test here.
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->BattleRunning());
    EXPECT_FLOAT_EQ(scene->CameraPosition().x, 30.0f);
    EXPECT_FLOAT_EQ(scene->CameraPosition().y, 40.0f);
    EXPECT_FLOAT_EQ(scene->CameraPosition().z, 70.0f);
    EXPECT_FLOAT_EQ(scene->CameraYaw(), kHalfPi);
    // The battle screen and the loaded world stay set, so this flag alone must be enough to stop
    // the battle for the sound scene.
    shell::BattleCreated = false;
    EXPECT_FALSE(scene->BattleRunning());
}

} // namespace
} // namespace battleviewtest
