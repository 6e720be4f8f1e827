/*
 * Builds the small battle the engagement tests run in: a scripted engine device, a map with grids
 * installed for combat, a weapon table, and soldiers placed one by one. The constructor starts the
 * engine before it lays the map, and the destructor undoes this in reverse. Soldiers are made in
 * two steps, `Man` for the body and `Give` for a weapon whose row `Gun` has written. Voice cues
 * are caught by a listener and read back together with the queued message texts.
 */
#include "tests/combat/EngageFixture.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Team.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "combat/LineOfSight.h"
#include "combat/WeaponData.h"
#include "engine/core/base/Engine.h"
#include "gamedata/TypeTables.h"
#include "tests/engine/core/support/ScriptedDevice.h"

#include <utility>

namespace combat::test {

EngageTest::EngageTest() {
    // Lengths are the engine's.
    enginetest::ResetScriptedDevice();
    engine::EngineSetDevice(enginetest::ScriptedDeviceRecord());
    EXPECT_TRUE(enginetest::StartEngineOnScriptedDevice());
    UseMap(OpenMap(100));
}

// The grids leave the shared list before they are torn down, so combat can't reach dead ones, and
// the device is taken away only once the engine has shut down.
EngageTest::~EngageTest() {
    battleGrids.Remove(grids_);
    grids_.TearDown();
    enginetest::ShutDownEngine();
    engine::EngineSetDevice(nullptr);
}

void EngageTest::Rebuild() {
    // Written before the battle is renewed, because a battle can't be created without the mine's
    // row.
    weapons_.Set(8, {{weapon_col::kId, battle::kMineShotId}});
    RenewBattle();
    // A new battle's grids are made afresh on its map.
    SetUpGrids();
    // The cached groups belonged to the old battle; cleared, they are made anew when `SideGroup`
    // is next called.
    groups_ = {nullptr, nullptr};
}

void EngageTest::UseMap(const std::vector<std::string>& map) {
    // The map is replaced first because `SetUpGrids` takes its terrain from `map_`.
    map_ = std::make_unique<GridFixture>(map);
    SetUpGrids();
}

void EngageTest::SetUpGrids() {
    // Also runs on the constructor's first call, when nothing is installed or set up yet.
    battleGrids.Remove(grids_);
    grids_.TearDown();
    grids_.cells.elements = &FixtureElements();
    std::string message;
    EXPECT_TRUE(grids_.SetUp(map_->terrain, nullptr, message)) << message;
    battleGrids.Install(grids_);
}

battle::full_group& EngageTest::SideGroup(battle::Side side) {
    // A reference into the cache, so the group made below is kept for the side's later soldiers.
    battle::full_group*& group = groups_[static_cast<std::size_t>(side)];
    if (group == nullptr) {
        group = &NewGroup(side);
        // Each side's group takes a type of its own, whose spotting class the test may change.
        group->type_index = side;
    }
    return *group;
}

void EngageTest::SetSpottingClass(battle::Side side, std::int32_t spottingClass) {
    // The class sits in the group's type record, not in the group; as each side has its own type,
    // changing one side leaves the other alone.
    RV_GameSystem::Group_data_base.records[static_cast<std::size_t>(SideGroup(side).type_index)]
        .slots[battle::group_type_slot::kSpottingClass] = spottingClass;
}

battle::soldier& EngageTest::Man(battle::Side side, float x, float z) {
    // Each man is the sole member of a team of his own, but all men of a side share its one group.
    battle::team& team = NewTeam(SideGroup(side), 1);
    battle::soldier& man = Soldier(team.members[0]);
    man.identity.side = side;
    man.position = {x, kGround, z};
    man.heading = 0.0f;
    man.animation.posture = 2;
    man.eye_height = {0.4f, 1.0f, 1.6f, 1.6f};
    // No land lies under these grids, so a point's ground (the land's) falls below the cells' and every walk to a
    // point ends in the ground: a last look left opaque is what lets a soldier fire at a point he cannot see.
    man.line_obscuration = SightWalk::kOpaque;
    man.spotted = 1;
    // A negative timer means ready to engage; at 0 he is refused.
    man.fire_timer = -1;
    man.weapons.fill(battle::kNone);
    man.ammunition = {};
    return man;
}

void EngageTest::Gun(std::int32_t row, const GunRow& gun) {
    weapons_.Set(row, {{weapon_col::kClass, gun.weaponClass},
                       {weapon_col::kRatingFlags, 1},
                       {weapon_col::kFireMode, gun.fireMode},
                       {weapon_col::kMagazine, 10},
                       {weapon_col::kRoundsPerShot, 1},
                       {weapon_col::kMinimumRange, gun.minimumRange},
                       {weapon_col::kCloseCombatUse, gun.closeUse},
                       {weapon_col::kId, gun.id}});
    for (int kind = 0; kind < 5; ++kind) {
        weapons_.Set(row, {{weapon_col::kMaximumRange + kind, gun.range}});
    }
    // The same figure goes into every range step, so penetration does not fall with distance: 60
    // for kind 0 is 60 near and far.
    for (int step = 0; step < weapon_col::kPenetrationSteps; ++step) {
        weapons_.Set(row, {{weapon_col::kPenetrationKind0 + step, gun.penetration[0]},
                           {weapon_col::kPenetrationKind1 + step, gun.penetration[1]},
                           {weapon_col::kPenetrationKind4 + step, gun.penetration[3]}});
    }
    // Kind 2 has a single column without range steps, hence no loop.
    weapons_.Set(row, {{weapon_col::kPenetrationKind2, gun.penetration[2]}});
}

void EngageTest::Give(battle::soldier& man, std::int32_t slot, std::int32_t row, std::int32_t kind,
                      std::int32_t stock) {
    auto& held = man.weapons[static_cast<std::size_t>(slot)];
    // A slot already filled keeps its instance and row; a second call then only sets the stock of
    // the given kind, and its `row` is ignored.
    if (held < 0) {
        held = Battle().new_weapon_instance();
        battle::weapon_instance_at(held)->weapon_row = row;
    }
    man.ammunition[static_cast<std::size_t>(slot)][static_cast<std::size_t>(kind)] = stock;
}

void EngageTest::HeardCues::play(std::int32_t cue, std::int32_t nationality, const engine::Vector3& /*position*/,
                                 std::uint8_t /*flag*/) {
    cues.push_back("cue " + std::to_string(cue) + " of " + std::to_string(nationality));
}

std::vector<std::string> EngageTest::take_all(battle::BattleMessageQueue& queue) {
    std::vector<std::string> heard;
    QN_Util::String text;
    battle::GroupIndex group = battle::kNone;
    std::int32_t importance = 0;
    while (queue.PopMessage(text, group, importance)) {
        heard.emplace_back(text.ToChars());
    }
    // Cues follow all the texts, whatever order the two were raised in.
    heard.insert(heard.end(), heard_.cues.begin(), heard_.cues.end());
    heard_.cues.clear();
    return heard;
}

std::vector<std::string> EngageTest::TakeMessages() {
    return take_all(Battle().messages);
}

std::vector<std::string> EngageTest::MessagesOf(const std::function<void(battle::BattleMessageQueue&)>& post) {
    // Cues reach the one installed listener whichever queue raises them. Those already waiting are
    // set aside while `post` runs and put back afterwards, so `TakeMessages` still reports them
    // and they don't mix into this result.
    const std::vector<std::string> pending = std::exchange(heard_.cues, {});
    battle::BattleMessageQueue queue;
    post(queue);
    std::vector<std::string> heard = take_all(queue);
    heard_.cues = pending;
    return heard;
}

} // namespace combat::test
