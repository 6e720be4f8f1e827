#include "tests/combat/EngageFixture.h"

#include "battle/FullGroup.h"
#include "battle/Team.h"
#include "engine/core/base/Engine.h"
#include "gamedata/TypeTables.h"
#include "tests/engine/core/support/ScriptedDevice.h"

namespace combat::test {
namespace {

constexpr int kSpottingClassSlot = 21;

} // namespace

EngageTest::EngageTest() {
    // Lengths are the engine's.
    enginetest::ResetScriptedDevice();
    engine::EngineSetDevice(enginetest::ScriptedDeviceRecord());
    EXPECT_TRUE(enginetest::StartEngineOnScriptedDevice());
    UseMap(OpenMap(100));
}

EngageTest::~EngageTest() {
    battleGrids.Remove(grids_);
    grids_.TearDown();
    enginetest::ShutDownEngine();
    engine::EngineSetDevice(nullptr);
}

void EngageTest::UseMap(const std::vector<std::string>& map) {
    battleGrids.Remove(grids_);
    grids_.TearDown();
    map_ = std::make_unique<GridFixture>(map);
    grids_.cells.elements = &FixtureElements();
    std::string message;
    EXPECT_TRUE(grids_.SetUp(map_->terrain, nullptr, message)) << message;
    battleGrids.Install(grids_);
}

battle::full_group& EngageTest::SideGroup(battle::Side side) {
    battle::full_group*& group = groups_[static_cast<std::size_t>(side)];
    if (group == nullptr) {
        group = &NewGroup(side);
        // Each side's group takes a type of its own, whose spotting class the test may change.
        group->type_index = side;
    }
    return *group;
}

void EngageTest::SetSpottingClass(battle::Side side, std::int32_t spottingClass) {
    RV_GameSystem::Group_data_base.records[static_cast<std::size_t>(SideGroup(side).type_index)]
        .slots[kSpottingClassSlot] = spottingClass;
}

battle::soldier& EngageTest::Man(battle::Side side, float x, float z) {
    battle::team& team = NewTeam(SideGroup(side), 1);
    battle::soldier& man = Soldier(team.members[0]);
    man.identity.side = side;
    man.position = {x, kGround, z};
    man.heading = 0.0f;
    man.animation.posture = 2;
    man.eye_height = {0.4f, 1.0f, 1.6f, 1.6f};
    man.spotted = 1;
    man.fire_timer = -1;
    return man;
}

} // namespace combat::test
