/*
 * Tests what survives a battle: which groups carry over, who fills the places of lost men, how the
 * players' force lists shrink and what is written to a save. Squad builds groups with a chosen
 * number of lost men, carry_over_forces makes the carried entries, and Carried fetches the entry
 * with the same index as the battle's own group. Carried entries and battle groups are separate
 * objects, and several tests compare the two sides. Random draws and used names are shared state,
 * so tests that depend on them reset both first.
 */
#include "battle/BattleCreation.h"
#include "battle/PlayerForces.h"
#include "battle/SoldierPreparation.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/SoldierNames.h"
#include "util/ObjectStream.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include "tests/battle/records/support/TestBattle.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace battletest {
namespace {

using namespace battle;

// The player manager's force lists: slot s plays side s.
class ForceLists : public PlayerForces {
public:
    std::int32_t FindPlayerBySide(Side side) const override { return side == 0 || side == 1 ? side : kNone; }
    RVI::GroupList GetPlayerGroups(std::int32_t slot) const override { return lists[static_cast<std::size_t>(slot)]; }
    // GetPlayerGroups returns its list by value, so a changed list reaches the lists array only
    // when it is handed back here.
    void CopyPlayerGroups(std::int32_t slot, const RVI::GroupList& list) override {
        lists[static_cast<std::size_t>(slot)] = list;
    }

    std::array<RVI::GroupList, 2> lists;
};

class CarryOverTest : public BattleTest {
protected:
    CarryOverTest() { playerForces.Install(forces_); }
    ~CarryOverTest() override { playerForces.Remove(forces_); }

    // A rifle squad of eight riflemen on the side, the first `lost` of whom come out of the battle hurt.
    full_group& Squad(Side side, int lost, std::int32_t state = full_group::kInAction) {
        full_group& group = NewGroup(side);
        group.type_id = kRifleSquad;
        NewTeam(group, 8, kRifleman);
        int k = 0;
        for (soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group, ++k) {
            // The name holds the group index and the place in the squad, so "Man 1.6" in a carried
            // squad shows that he came from place 6 of group 1.
            member->set_name("Man " + std::to_string(group.group_index) + "." + std::to_string(k));
            // The leader starts at 5 and his men at 1, so a promotion into his place shows up as a
            // change of this rating.
            member->facts.ratings[0] = k == 0 ? 5 : 1;
            member->life_state = k < lost ? kDead : kFit;
        }
        // Strength is taken once all eight men are in the chain, the lost ones included, so the
        // half in the tests is half of 8.
        group.init_strength();
        group.group_state = state;
        return group;
    }

    // The result is dereferenced unchecked, so call this only after carry_over_forces and with the
    // index of a group that was in the battle.
    static const full_group& Carried(GroupIndex index) { return *Battle().find_carried_group(index); }

    static std::vector<std::string> NamesOf(const full_group& group) {
        std::vector<std::string> names;
        for (const soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
            names.push_back(member->name());
        }
        return names;
    }

    // Counts from 0 and does not check the end of the chain, so k must be below the number of men.
    static soldier& Man(const full_group& group, int k) {
        soldier* member = group.first_soldier;
        for (; k > 0; --k) {
            member = member->next_in_group;
        }
        return *member;
    }

    ForceLists forces_;
};

TEST_F(CarryOverTest, AGroupCarriesOverWhenHalfItsInfantryIsFit) {
    struct Case {
        const char* name;
        int lost;
        std::int32_t state;
        std::int32_t carried;
    };
    // Four fit men of eight are exactly half and are enough; three are not, and -1 marks the group
    // as dropped. A group that left the battle with enough fit men returns to action, while a
    // destroyed one keeps its state instead of becoming -1.
    const Case cases[] = {
        {"4 of 8 fit", 4, full_group::kInAction, full_group::kInAction},
        {"3 of 8 fit", 5, full_group::kInAction, -1},
        {"all fit after leaving the battle", 0, full_group::kOutOfBattle, full_group::kInAction},
        {"4 of 8 fit after leaving the battle", 4, full_group::kOutOfBattle, full_group::kInAction},
        {"destroyed with 3 of 8", 5, full_group::kDestroyed, full_group::kDestroyed},
    };
    // All five squads are settled in one call, so their indices are kept to match each result with
    // its case.
    std::vector<GroupIndex> squads;
    for (const Case& c : cases) {
        squads.push_back(Squad(0, c.lost, c.state).group_index);
    }
    Battle().carry_over_forces();
    for (std::size_t k = 0; k < squads.size(); ++k) {
        EXPECT_EQ(Carried(squads[k]).group_state, cases[k].carried) << cases[k].name;
        EXPECT_EQ(group_at(squads[k])->group_state, cases[k].state) << "the battle's own group is left as it was";
    }
}

TEST_F(CarryOverTest, AGroupWithoutInfantryIsNotKept) {
    full_group& guns = NewGroup(1);
    // The team starts without men, so the gun, which counts as a vehicle, is the group's sole
    // member and no infantry is left to reach the half.
    team& crewless = NewTeam(guns, 0);
    battle::add_new_soldier(crewless, Battle().new_soldier(kPak, true), nullptr);
    ASSERT_TRUE(guns.first_soldier->is_vehicle());
    Battle().carry_over_forces();
    EXPECT_EQ(Carried(guns.group_index).group_state, -1);
    QN_Util::ObjectStream stream;
    EXPECT_TRUE(Battle().add_live_objects_to_stream(stream));
    EXPECT_EQ(stream.GetObjectCount(), 1) << "only the battle-state record";
}

TEST_F(CarryOverTest, LostMenAreReplacedFromDroppedGroupsAndALostLeaderByHisBestMan) {
    // The kept squad has lost places 0 to 2 and has five fit men. The dropped squad and the enemy
    // squad have two fit men each, at places 6 and 7.
    const full_group& kept = Squad(0, 3);
    const full_group& dropped = Squad(0, 6);
    const full_group& enemies = Squad(1, 6);
    // Two men of equal rank after the leader: the first of them takes his place.
    soldier& best = Man(kept, 4);
    best.facts.ratings[0] = 3;
    best.facts.ratings[4] = 600;
    Man(kept, 6).facts.ratings[0] = 3;
    // Recruits are drawn at random, so the seed and the cleared list of used names make the
    // outcome the same on every run.
    QN_Util::SeedEngineRand(1944);
    RV_GameSystem::ResetUsedNames();

    Battle().carry_over_forces();
    const full_group& carried = Carried(kept.group_index);
    ASSERT_EQ(carried.group_state, full_group::kInAction);
    const std::vector<std::string> names = NamesOf(carried);
    EXPECT_EQ(names[0], "Man 0.4") << "the best man leads";
    const soldier& leader = Man(carried, 0);
    EXPECT_EQ(leader.facts.ratings[0], 5) << "under the leader's rank";
    // The promotion adds 20 to this rating, 600 + 20 = 620, while the rating above rises from 3 to
    // the lost leader's 5.
    EXPECT_EQ(leader.facts.ratings[4], 620);
    EXPECT_EQ(best.facts.ratings[4], 620) << "the battle's own man is promoted too";
    EXPECT_EQ(best.facts.ratings[0], 5);
    // The two other lost men and the promoted man's place take the two fit men of the dropped squad, then a recruit.
    EXPECT_EQ(names[1], "Man 1.6");
    EXPECT_EQ(names[2], "Man 1.7");
    EXPECT_NE(names[4], "Man 0.4");
    // rfind with start 0 returns 0 only if the name begins with "Man ", as every name given by
    // Squad does.
    EXPECT_NE(names[4].rfind("Man ", 0), 0U) << "a recruit";
    for (const soldier* member = carried.first_soldier; member != nullptr; member = member->next_in_group) {
        EXPECT_EQ(member->life_state, kFit);
        EXPECT_EQ(member->out_of_action, 0);
    }
    EXPECT_EQ(Carried(dropped.group_index).group_state, -1);
    // The man who moved over is marked out of action in his old group's entry, so he does not
    // count as present in both.
    EXPECT_NE(Man(Carried(dropped.group_index), 6).out_of_action, 0);
    EXPECT_EQ(Man(Carried(enemies.group_index), 6).out_of_action, 0) << "the other side gives nobody";
}

// Medals come after the carry-over (the wound medal, the roster's awards): each goes to the entry of the man who goes
// on, never to the one who took a lost man's place.
TEST_F(CarryOverTest, AMedalGivenAfterTheCarryOverGoesWithTheManWhoGoesOn) {
    const full_group& kept = Squad(0, 3);
    const full_group& dropped = Squad(0, 6);
    Man(kept, 4).facts.ratings[0] = 3;
    QN_Util::SeedEngineRand(1944);
    RV_GameSystem::ResetUsedNames();
    Battle().carry_over_forces();
    struct Case {
        const char* name;
        soldier& awarded;
        // Null means that no carried entry may receive the medal.
        const soldier* holder;
    };
    const full_group& carried = Carried(kept.group_index);
    // The awarded man is the battle's own soldier and the holder is the carried entry he lives on
    // in. Place 6 of the dropped squad now stands at place 1 of the kept one, so the entry he left
    // behind in the dropped group must stay without the medal.
    const Case cases[] = {
        {"the lost leader, whose place his best man took", Man(kept, 0), nullptr},
        {"a lost man, whose place a man of the dropped squad took", Man(kept, 1), nullptr},
        {"the promoted man, now in the leader's place", Man(kept, 4), &Man(carried, 0)},
        {"the dropped squad's man, now in the kept squad", Man(dropped, 6), &Man(carried, 1)},
        {"a fit man who stays where he was", Man(kept, 5), &Man(carried, 5)},
    };
    // Each case awards a medal kind of its own, so awards from earlier cases cannot disturb the
    // count, and every man of both carried groups is checked for it.
    for (std::int32_t kind = 0; kind < static_cast<std::int32_t>(std::size(cases)); ++kind) {
        const Case& c = cases[kind];
        c.awarded.award_medal(kind);
        for (const full_group* group : {&carried, &Carried(dropped.group_index)}) {
            for (const soldier* member = group->first_soldier; member != nullptr; member = member->next_in_group) {
                EXPECT_EQ(member->facts.medals[static_cast<std::size_t>(kind)], member == c.holder ? 1 : 0)
                    << c.name << ": " << member->name();
            }
        }
    }
}

TEST_F(CarryOverTest, TheForceListLosesOneGroupForEveryGroupThatDoesNotCarryOver) {
    const std::int32_t squadRow = RV_GameSystem::FindGroupIndex(kRifleSquad);
    const std::int32_t panzerRow = RV_GameSystem::FindGroupIndex(kPanzerGroup);
    for (RVI::GroupList& list : forces_.lists) {
        // Adding the same row three times gives one entry with a count of 3, so each list holds
        // two entries.
        for (int k = 0; k < 3; ++k) {
            list.AddGroup(squadRow);
        }
        list.AddGroup(panzerRow);
    }
    // Side 0 drops two of its three squads, which leaves 3 - 2 = 1; side 1 drops one and keeps 2.
    // No tank group fights here, so that entry stays at 1 on side 0.
    Squad(0, 0);
    Squad(0, 6);
    Squad(0, 5);
    Squad(1, 6);

    Battle().carry_over_forces();
    EXPECT_EQ(forces_.lists[0].GetCount(), 2);
    EXPECT_EQ(forces_.lists[0].GetEntry(0), (RVI::GroupList::Entry{squadRow, 1, 0})) << "two of the three lost";
    EXPECT_EQ(forces_.lists[0].GetEntry(1), (RVI::GroupList::Entry{panzerRow, 1, 0}));
    EXPECT_EQ(forces_.lists[1].GetEntry(0), (RVI::GroupList::Entry{squadRow, 2, 0}));
}

TEST_F(CarryOverTest, ATankGroupIsSavedAsItsCrewAndReadBackWhole) {
    full_group& panzers = NewGroup(0);
    panzers.setup_from_type(kPanzerGroup);
    // Every member is made fit so that the crew passes the half rule and the group is carried
    // over.
    for (soldier* member = panzers.first_soldier; member != nullptr; member = member->next_in_group) {
        member->life_state = kFit;
    }
    panzers.group_state = full_group::kInAction;
    ASSERT_TRUE(panzers.first_soldier->is_vehicle());
    ASSERT_GT(panzers.initial_strength, 0);
    Battle().carry_over_forces();

    QN_Util::ObjectStream out;
    EXPECT_TRUE(Battle().add_live_objects_to_stream(out));
    // The two extra objects are the battle-state record and the group; the rest is one object for
    // each crewman, as the initial strength does not count the tank.
    EXPECT_EQ(out.GetObjectCount(), 2 + panzers.initial_strength) << "the tank writes nothing";
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(out.Serialize(bytes));
    out.Clear();

    QN_Util::ObjectStream in;
    ASSERT_TRUE(in.Parse(bytes));
    full_group* read = read_carried_groups(in);
    ASSERT_NE(read, nullptr);
    std::vector<std::string> crew = NamesOf(panzers);
    // The tank is first in the battle's chain but is not saved, so its name is removed before the
    // comparison.
    crew.erase(crew.begin());
    EXPECT_EQ(NamesOf(*read), crew);
    EXPECT_EQ(read->next_in_battle, nullptr);
    release_carried_groups(read);
}

TEST_F(CarryOverTest, SavingAWoundedManIsReportedButWritesEverything) {
    Squad(0, 0);
    Battle().carry_over_forces();
    // The wound is set on the carried entry after the carry-over, which would otherwise have left
    // only fit men in a kept squad.
    Man(Carried(0), 3).life_state = kWounded;
    QN_Util::ObjectStream out;
    EXPECT_FALSE(Battle().add_live_objects_to_stream(out));
    // One battle-state record, one group and eight men: the wounded man is written like the others
    // although the call returns false.
    EXPECT_EQ(out.GetObjectCount(), 1 + 1 + 8);
}

TEST_F(CarryOverTest, SettlingOneBattleTwiceGivesTheSameCarryOverBytes) {
    const auto settle = [this] {
        // Both random sources and the used names are reset inside the lambda, so the second run
        // does not depend on what the first one drew.
        QN_Util::SeedCRand(6);
        QN_Util::SeedEngineRand(6);
        RV_GameSystem::ResetUsedNames();
        // Each side keeps one squad and drops one, and the kept squad has lost its leader and has
        // more open places than the dropped one has fit men. Promotion, transfer and recruiting
        // therefore all take part in the comparison.
        Squad(0, 3);
        Squad(0, 6);
        Squad(1, 2);
        Squad(1, 7);
        Battle().losing_side = 1;
        Battle().mark_lost_vehicles();
        Battle().award_experience();
        Battle().carry_over_forces();
        // Medals are given after the carry-over, so they have to reach the carried men to appear
        // in the saved bytes.
        Battle().award_medals(0, 4, false);
        Battle().award_medals(1, 1, true);
        QN_Util::StateHasher hasher;
        Battle().AddToStateHash(hasher);
        QN_Util::ObjectStream out;
        Battle().add_live_objects_to_stream(out);
        std::vector<std::uint8_t> bytes;
        out.Serialize(bytes);
        return std::make_pair(bytes, hasher.Value());
    };
    const auto first = settle();
    // The battle is rebuilt from nothing between the runs, so the second set of squads does not
    // join the first in one battle.
    free_battle();
    create_battle_from_task_forces(0, 0);
    const auto second = settle();
    EXPECT_EQ(second.first, first.first);
    EXPECT_EQ(second.second, first.second);
}

} // namespace
} // namespace battletest
