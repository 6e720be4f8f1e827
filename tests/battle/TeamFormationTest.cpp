/*
 * Checks where a team's members end up when it is laid out or sent marching, and how it orders
 * them, picks a heading and finds a comrade. The tests build groups and teams in the shared
 * battle, set a destination, call one team method and then walk the member chain to read
 * positions, queued moves and headings. The fixture starts the engine on a scripted device first,
 * since headings need it, and installs fixed side bearings. Places are compared within a tolerance
 * because a man on foot settles in cover near his point. The last test repeats a whole set-up from
 * one seed and compares state hashes.
 */
#include "battle/BattleCreation.h"
#include "battle/SoldierPreparation.h"
#include "battle/records/BattleNeighbours.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "combat/CombatDraws.h"
#include "engine/core/base/Engine.h"
#include "gamedata/SoldierNames.h"
#include "util/RandomDraws.h"
#include "util/ShuffledIndices.h"
#include "util/StateHash.h"

#include "tests/battle/records/support/TestBattle.h"
#include "tests/battle/support/GroupFixture.h"
#include "tests/battle/support/OpenBattlefield.h"
#include "tests/engine/core/support/ScriptedDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace battletest {
namespace {

// Runs are compared with one another from this same seed, not with stored draws, so both sides of
// a comparison must seed with it.
constexpr std::uint32_t kSeed = 1944;
// Pairs of x and z added to the destination, dealt out in this order. An eleventh man wraps round
// to the first pair, as member 10 takes index 10 % 10 = 0.
constexpr std::array<std::array<float, 2>, 10> kOffsets{{{0.0f, 0.0f},
                                                         {1.5f, 1.5f},
                                                         {-1.5f, -1.5f},
                                                         {-1.5f, 1.5f},
                                                         {1.5f, -1.5f},
                                                         {0.0f, 2.0f},
                                                         {0.0f, -2.0f},
                                                         {-2.0f, 0.0f},
                                                         {2.0f, 0.0f},
                                                         {1.0f, 3.0f}}};
// A crouched march searches cover over 10 x 10 cells where the quick pace searches 5 x 5 (kCoverReach).
constexpr float kCrouchedCoverReach = 2.5f * (10.0f / 2.0f + 1.0f);

// The computer opponent's reference vectors: side 0 looks along +x, side 1 along +z.
class FacingNeighbours : public battle::NothingAround {
public:
    // The vectors are not of unit length, and side 0's has a height of 7. The tests still expect a
    // heading of exactly pi/2 for side 0, so only the direction in the x-z plane may count.
    engine::Vector3 side_reference_vector(std::int32_t side) override {
        return side == 0 ? engine::Vector3{4.0f, 7.0f, 0.0f} : engine::Vector3{0.0f, 0.0f, 3.0f};
    }
};

class TeamFormationTest : public BattleTest {
protected:
    // Headings are taken with the engine's lengths.
    TeamFormationTest() {
        // The device is reset before the engine is given its record and started on it, so a test
        // does not begin with what an earlier one left in the scripted device.
        enginetest::ResetScriptedDevice();
        engine::EngineSetDevice(enginetest::ScriptedDeviceRecord());
        EXPECT_TRUE(enginetest::StartEngineOnScriptedDevice());
    }
    ~TeamFormationTest() override {
        // The engine goes down while its device is still set; clearing the pointer first would
        // leave the shutdown without one.
        enginetest::ShutDownEngine();
        engine::EngineSetDevice(nullptr);
    }

    // Follows the next_in_team links, so index k in the result is the man's place in the chain.
    // The offsets are checked by that place. The pointers stay the battle's own and are good only
    // while it lives.
    std::vector<battle::soldier*> Members(const battle::team& squad) {
        std::vector<battle::soldier*> chain;
        for (battle::soldier* member = squad.first_soldier; member != nullptr; member = member->next_in_team) {
            chain.push_back(member);
        }
        return chain;
    }

    // Declared ahead of the installer that refers to it: members are destroyed in reverse order,
    // so the installer is gone before the object it points to.
    FacingNeighbours neighbours_;
    QN_Util::ScopedInstall<decltype(battle::battleNeighbours)> installNeighbours_{battle::battleNeighbours,
                                                                                  neighbours_};
};

// In modes 0 and 1 the role codes fall into classes, and men of one class keep their chain order.
// Mode 0 puts codes 0 and 9 first, then 8, then 1 and 3, then 4 and 11; mode 1 starts with 1 and
// 3, then 8, 4 and 11, and ends with 0 and 9. The man with code 12 is left out of both. Modes 2
// and -1 give the plain chain with him in it.
TEST_F(TeamFormationTest, RoleClassesOrderTheMembersByMode) {
    battle::full_group& group = NewGroup();
    battle::team& squad = NewTeam(group, 8, kRifleman);
    const std::vector<battle::soldier*> chain = Members(squad);
    const std::array<std::int32_t, 8> codes{4, 8, 1, 0, 12, 9, 3, 11};
    for (std::size_t k = 0; k < chain.size(); ++k) {
        chain[k]->facts.role_code = codes[k];
    }
    const struct {
        std::int32_t mode;
        std::vector<int> order;
    } cases[] = {{0, {3, 5, 1, 2, 6, 0, 7}},
                 {1, {2, 6, 1, 0, 7, 3, 5}},
                 {2, {0, 1, 2, 3, 4, 5, 6, 7}},
                 {-1, {0, 1, 2, 3, 4, 5, 6, 7}}};
    for (const auto& c : cases) {
        squad.order_members(c.mode);
        std::vector<battle::soldier*> expected;
        for (const int k : c.order) {
            expected.push_back(chain[static_cast<std::size_t>(k)]);
        }
        // Padding with null makes the comparison cover the unused slots too: in modes 0 and 1
        // seven men are listed and the slot after them must be empty.
        expected.resize(squad.ordered_members.size(), nullptr);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), squad.ordered_members.begin())) << c.mode;
    }
}

TEST_F(TeamFormationTest, MembersStandOnTheTenOffsetsAndAVehicleTeamOnThePointItself) {
    const OpenBattlefield field;
    battle::full_group& group = NewGroup();
    // Eleven men on foot force the ten offsets to wrap once; the team of vehicle kind 2 has all
    // three members on the first offset, which is zero.
    const struct {
        int members;
        std::int32_t vehicleKind;
    } cases[] = {{11, 0}, {3, 2}};
    for (const auto& c : cases) {
        battle::team& squad = NewTeam(group, c.members, kRifleman);
        squad.vehicle_kind = c.vehicleKind;
        squad.destination = {100.0f, 0.0f, 60.0f};
        squad.lay_out_at_destination();
        // The battle is not running, so the heading is side 0's bearing along +x, which is pi/2
        // here. The lay-out also hands it to the group as its threat heading.
        EXPECT_FLOAT_EQ(squad.facing, std::numbers::pi_v<float> / 2.0f);
        EXPECT_FLOAT_EQ(group.threat_heading, squad.facing);
        EXPECT_EQ(squad.position.x, 100.0f);
        const std::vector<battle::soldier*> chain = Members(squad);
        for (std::size_t k = 0; k < chain.size(); ++k) {
            const auto& offset = c.vehicleKind == 0 ? kOffsets[k % 10] : kOffsets[0];
            // In cover found around his offset.
            EXPECT_NEAR(chain[k]->position.x, 100.0f + offset[0], kCoverReach) << c.members << " member " << k;
            // The lay-out places men 0.15 further along z than the destination, hence 60.15 for a
            // destination at 60. The march test below expects no such shift.
            EXPECT_NEAR(chain[k]->position.z, 60.15f + offset[1], kCoverReach) << c.members << " member " << k;
            // He is put on the spot, not sent there, so his destination and deploy position must
            // agree with where he already stands.
            EXPECT_EQ(chain[k]->destination.x, chain[k]->position.x);
            EXPECT_EQ(chain[k]->deploy_position.z, chain[k]->position.z);
            EXPECT_FLOAT_EQ(chain[k]->cover_heading, squad.facing);
            EXPECT_EQ(chain[k]->pending_actions[0].type, 1);
        }
    }
}

TEST_F(TeamFormationTest, ATeamFacesItsSidesBearingBeforeTheBattleAndTheEnemyTeamsAfter) {
    battle::full_group& ours = NewGroup(0);
    battle::full_group& theirs = NewGroup(1);
    battle::team& squad = NewTeam(ours, 1, kRifleman);
    squad.side = 0;
    battle::team& east = NewTeam(theirs, 1, kSchuetze);
    battle::team& south = NewTeam(theirs, 1, kSchuetze);
    east.side = 1;
    south.side = 1;
    east.position = {40.0f, 0.0f, 0.0f};
    south.position = {0.0f, 0.0f, 40.0f};
    const engine::Vector3 at{0.0f, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(squad.enemy_heading(at), std::numbers::pi_v<float> / 2.0f);
    // Side 1 looks along +z, which is pi: headings start at 0 along -z and pass pi/2 at +x. The
    // enemy teams already have positions, but they do not count yet.
    EXPECT_FLOAT_EQ(east.enemy_heading(at), std::numbers::pi_v<float>);
    // This flag alone switches the source of the heading from the side's bearing to the mean
    // position of the enemy teams.
    Battle().running = 1;
    // The mean of the two enemy teams lies at (20, 20): south-east of the origin.
    EXPECT_NEAR(squad.enemy_heading(at), 3.0f * std::numbers::pi_v<float> / 4.0f, 1e-5f);
    // Seen from (20, 40) the mean at (20, 20) lies straight along -z, so the heading is 0. The
    // result therefore depends on the point passed in, not on the squad's own position.
    EXPECT_NEAR(squad.enemy_heading({20.0f, 0.0f, 40.0f}), 0.0f, 1e-5f);
}

// Over the twenty shifts a coordinate moves by 50, or 2.5 a shift: x goes from 100 to 150 while z
// goes from 300 to 250. The point (180, 240) stays where it is on both axes, and a man on foot is
// not shifted at all. The 0.15 along z is added in each case.
TEST_F(TeamFormationTest, ARidingSoldiersPointShiftsTwentyTimesTowardsTheMiddle) {
    const OpenBattlefield field;
    battle::full_group& group = NewGroup();
    const struct {
        float x;
        float z;
        std::int32_t riding;
        float endX;
        float endZ;
    } cases[] = {{100.0f, 300.0f, 1, 150.0f, 250.15f},
                 {300.0f, 10.0f, 1, 250.0f, 60.15f},
                 {180.0f, 240.0f, 1, 180.0f, 240.15f},
                 {100.0f, 300.0f, 0, 100.0f, 300.15f}};
    for (const auto& c : cases) {
        battle::soldier& member = *NewTeam(group, 1, kRifleman).first_soldier;
        member.riding = c.riding;
        member.deploy_at({c.x, 0.0f, c.z}, false);
        // A man on foot takes cover found at the point at once; a rider's search is refused every time.
        const float reach = c.riding != 0 ? 0.0f : kCoverReach;
        EXPECT_NEAR(member.destination.x, c.endX, reach) << c.x << " " << c.z;
        EXPECT_NEAR(member.destination.z, c.endZ, reach) << c.x << " " << c.z;
        EXPECT_EQ(member.move_target.x, member.destination.x);
        // A rider is not placed: he stays with his vehicle.
        EXPECT_EQ(member.position.x == member.destination.x, c.riding == 0);
    }
}

TEST_F(TeamFormationTest, AMarchStartsEachMemberOnAShuffledOffsetOneAndAHalfSecondsApart) {
    const OpenBattlefield field;
    // Logs the draws made by the moves, so that they can be subtracted from the total count below
    // and leave the march's own.
    combat::DrawLog combatDraws;
    const QN_Util::ScopedInstall<decltype(combat::drawLog)> logDraws{combat::drawLog, combatDraws};
    battle::full_group& group = NewGroup();
    battle::team& squad = NewTeam(group, 12, kRifleman);
    const std::vector<battle::soldier*> chain = Members(squad);
    // A wounded man still marches; the rider and the dead man drop out. Both of those are marked
    // as firing, to show that the order clears the flag even for men it does not move.
    chain[3]->life_state = battle::kWounded;
    chain[4]->riding = 1;
    chain[4]->firing = 1;
    chain[6]->life_state = battle::kDead;
    chain[6]->firing = 1;
    squad.destination = {50.0f, 0.0f, 80.0f};

    QN_Util::SeedCRand(kSeed);
    squad.move_to_destination(1, 4000);
    // Read before the generator is seeded again, because the count then starts over for the
    // comparison shuffle.
    const std::int32_t drawn = QN_Util::CRandDrawCount;
    QN_Util::SeedCRand(kSeed);
    // Seeding alike and shuffling twelve indices again yields the permutation the march used. Its
    // size is the full team, including the two who stay behind.
    const std::int32_t* permutation = QN_Util::MakeShuffledIndices(12);
    // The march itself draws only the shuffle, before any move is started; the other draws are the moves' own.
    EXPECT_EQ(drawn - static_cast<std::int32_t>(combatDraws.draws.size()), QN_Util::CRandDrawCount);

    // Here k counts the men who march, not their places in the chain. Chain member 5 is the fifth
    // marcher, so k is 4 for him and his start is 4000 + 501 + 6000 = 10501.
    const std::vector<std::size_t> moving{0, 1, 2, 3, 5, 7, 8, 9, 10, 11};
    for (std::size_t k = 0; k < moving.size(); ++k) {
        const battle::soldier& member = *chain[moving[k]];
        const std::int32_t drawnOffset = permutation[k % 10];
        // Twelve shuffled indices include 10 and 11, which lie past the ten offsets; whoever draws
        // one of them heads for the destination itself.
        const auto& offset = drawnOffset < 10 ? kOffsets[static_cast<std::size_t>(drawnOffset)] : kOffsets[0];
        EXPECT_EQ(QueuedMoveDelay(member), 4000 + 501 + 1500 * static_cast<std::int32_t>(k)) << k;
        EXPECT_EQ(member.move_mode, 1);
        // Heading for cover found around his offset.
        EXPECT_NEAR(member.move_target.x, 50.0f + offset[0], kCrouchedCoverReach) << k;
        EXPECT_NEAR(member.move_target.z, 80.0f + offset[1], kCrouchedCoverReach) << k;
        EXPECT_EQ(member.next_waypoint, 1);
    }
    EXPECT_EQ(QueuedMoveDelay(*chain[4]), -1) << "a rider stays with his vehicle";
    EXPECT_EQ(QueuedMoveDelay(*chain[6]), -1) << "the dead stay";
    EXPECT_EQ(chain[4]->firing, 0);
    EXPECT_EQ(chain[6]->firing, 0);
    EXPECT_EQ(squad.current_task.kind, battle::TeamTask::kMoving);
}

// Neither case spreads out: one man alone has no formation to keep, and the four members of the
// vehicle team share one point. Mode 0 is used, so the smaller cover reach applies.
TEST_F(TeamFormationTest, ALoneInfantrymanAndAVehicleMarchToTheDestinationItself) {
    const OpenBattlefield field;
    battle::full_group& group = NewGroup();
    const struct {
        int members;
        std::int32_t vehicleKind;
    } cases[] = {{1, 0}, {4, 1}};
    for (const auto& c : cases) {
        battle::team& squad = NewTeam(group, c.members, kRifleman);
        squad.vehicle_kind = c.vehicleKind;
        squad.destination = {30.0f, 0.0f, 70.0f};
        squad.move_to_destination(0, 0);
        for (const battle::soldier* member : Members(squad)) {
            EXPECT_GE(QueuedMoveDelay(*member), 0) << c.members;
            // Heading for cover found around the destination.
            EXPECT_NEAR(member->move_target.x, 30.0f, kCoverReach) << c.members;
            EXPECT_NEAR(member->move_target.z, 70.0f, kCoverReach) << c.members;
        }
    }
}

// The limit includes 300 itself. Life state 3 is still accepted and 4 is not, and a comrade who is
// engaged or tracks an enemy is passed over even at 10 units.
TEST_F(TeamFormationTest, TheNearestFreeComradeIsFoundWithinThreeHundredUnits) {
    battle::full_group& group = NewGroup();
    const struct {
        float distance;
        std::int32_t lifeState;
        std::int32_t engagedBy;
        battle::SoldierIndex tracked;
        bool mustSee;
        bool found;
    } cases[] = {{300.0f, 1, 0, -1, false, true}, {301.0f, 1, 0, -1, false, false}, {10.0f, 3, 0, -1, false, true},
                 {10.0f, 4, 0, -1, false, false}, {10.0f, 2, 1, -1, false, false},  {10.0f, 1, 0, 5, false, false},
                 {10.0f, 1, 0, -1, true, true}};
    for (const auto& c : cases) {
        // A new team for each case leaves one possible answer. The asking man is in the chain too,
        // at distance 0, and must not be returned as his own nearest comrade.
        battle::team& squad = NewTeam(group, 2, kRifleman);
        battle::soldier& asking = *squad.first_soldier;
        battle::soldier& comrade = *asking.next_in_team;
        asking.position = {0.0f, 0.0f, 0.0f};
        comrade.position = {0.0f, 0.0f, c.distance};
        comrade.life_state = c.lifeState;
        comrade.engaged_by = c.engagedBy;
        comrade.tracked_enemy = c.tracked;
        EXPECT_EQ(squad.nearest_visible_member(asking, c.mustSee), c.found ? &comrade : nullptr) << c.distance;
    }
    // In a training game nobody sees anyone: a comrade he must see is not found, one he need not see is.
    battle::team& squad = NewTeam(group, 2, kRifleman);
    battle::soldier& asking = *squad.first_soldier;
    battle::soldier& comrade = *asking.next_in_team;
    asking.position = {0.0f, 0.0f, 0.0f};
    comrade.position = {0.0f, 0.0f, 10.0f};
    Battle().training_game = 1;
    EXPECT_EQ(squad.nearest_visible_member(asking, true), nullptr);
    EXPECT_EQ(squad.nearest_visible_member(asking, false), &comrade);
    Battle().training_game = 0;
}

// Set-up of a squad, its lay-out and its march, twice from one seed, hash alike.
TEST_F(TeamFormationTest, ASquadSetUpTwiceFromOneSeedHashesAlike) {
    OpenBattlefield field;
    const auto build = [this, &field] {
        // The old battle is freed before a new one is created, so the second build starts from the
        // same empty state as the first.
        battle::free_battle();
        battle::create_battle_from_task_forces(0, 0);
        // Each battle's grids are made anew from its map, as loading its world makes them.
        std::string message;
        EXPECT_TRUE(field.grids.SetUp(field.map.terrain, nullptr, message)) << message;
        // Both generators and the list of used names carry over between builds. If one were not
        // reset, the second build could draw differently and the hashes would part.
        QN_Util::SeedCRand(kSeed);
        QN_Util::SeedEngineRand(kSeed);
        RV_GameSystem::ResetUsedNames();
        battle::full_group& group = NewGroup();
        battle::team& squad = *battle::team_at(Battle().new_team());
        group.add_team(squad.team_index);
        for (int k = 0; k < 6; ++k) {
            battle::add_new_soldier(squad, Battle().new_soldier(kRifleman, false), nullptr);
        }
        squad.destination = {120.0f, 0.0f, 90.0f};
        squad.lay_out_at_destination();
        // A second destination makes the march start from laid-out positions, so the hash covers
        // the results of both steps.
        squad.destination = {140.0f, 0.0f, 150.0f};
        squad.move_to_destination(0, 2000);
        QN_Util::StateHasher hasher;
        Battle().AddToStateHash(hasher);
        return hasher.Value();
    };
    // The first value is kept as a plain number because the second build frees the battle it came
    // from.
    const std::uint64_t first = build();
    EXPECT_EQ(build(), first);
    battle::free_battle();
}

} // namespace
} // namespace battletest
