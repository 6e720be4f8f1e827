/*
 * Checks what a battle settles when the fighting stops: experience for survivors, vehicles given
 * up, medal stock and awards, the loss counts, and the medal state's share in the battle hash.
 * Tests build infantry or vehicle groups through the fixture, set the deciding fields directly on
 * soldiers and team records, run the settlement through Battle(), and read the outcome from the
 * same soldiers or from the global medal_state. Cases that build their own soldiers remove them
 * before the next case, because all cases in a test share one battle. Giving medals by hand needs
 * a stock row first, chosen by award_medal with kNone as the soldier.
 */
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "util/RandomDraws.h"

#include "tests/battle/records/support/TestBattle.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace battletest {
namespace {

using namespace battle;

// The helpers hand out pointers and references into the running battle, so a test must not use
// them once the soldier or group has been removed.
class SettlementTest : public BattleTest {
protected:
    // A group of the type on the side, its centre at (x, 0, 0).
    full_group& PlacedGroup(Side side, GroupTypeId type, float x) {
        // The type is set up before the loop because the loop walks the members linked by then.
        // The men stand exactly on the group's centre, so a distance comes out the same whether it
        // is taken from a man or from the centre.
        full_group& group = NewGroup(side);
        group.setup_from_type(type);
        for (soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
            member->life_state = kFit;
            member->position = {x, 0.0f, 0.0f};
        }
        group.centre = {x, 0.0f, 0.0f};
        // Set up before its men were fit, the group counted as destroyed.
        group.group_state = full_group::kInAction;
        // The combat double sets no vehicle up: the record gets what combat would give it.
        if (group.first_soldier->is_vehicle()) {
            // The record is reached through the first soldier's identity, so this has to follow
            // the setup. Crew class 2 is the default for these tests; the debriefing test
            // overwrites it on one vehicle.
            team_record& record = RecordOf(group);
            record.group_index = group.group_index;
            record.side = side;
            record.crew_class = 2;
        }
        return group;
    }

    // In a vehicle group the first soldier is the vehicle itself, and the men after it on
    // next_in_group are its crew. The group must not be empty, as the pointer is dereferenced
    // unchecked.
    static soldier& VehicleOf(const full_group& group) { return *group.first_soldier; }
    // Meant for vehicle groups: the vehicle's team_record_index must name an existing record,
    // since the result is dereferenced at once.
    static team_record& RecordOf(const full_group& group) {
        return *team_record_at(VehicleOf(group).identity.team_record_index);
    }

    // `count` infantrymen of the side in teams of at most 30.
    std::vector<soldier*> Infantry(Side side, int count) {
        // All teams join one group, and the men are listed in creation order: 60 gives two teams
        // of 30, 5 gives one team of 5. The medal test relies on that order when it kills the
        // first men and makes the last one the best.
        std::vector<soldier*> men;
        full_group& group = NewGroup(side);
        while (count > 0) {
            const int members = count < 30 ? count : 30;
            // NewTeam stands in the loop's initialiser, so it runs once for each team and not once
            // for each man.
            for (soldier* member = NewTeam(group, members).first_soldier; member != nullptr;
                 member = member->next_in_team) {
                men.push_back(member);
            }
            count -= members;
        }
        return men;
    }

    // Adds up the medals by kind over the men. The last place holds the wound medals, which is why
    // the array has one place more than the award kinds and the loop runs up to and including
    // kAwardKinds.
    static std::array<std::int32_t, kAwardKinds + 1> MedalsOf(const std::vector<soldier*>& men) {
        std::array<std::int32_t, kAwardKinds + 1> medals{};
        for (const soldier* member : men) {
            for (int kind = 0; kind <= kAwardKinds; ++kind) {
                medals[static_cast<std::size_t>(kind)] += member->facts.medals[static_cast<std::size_t>(kind)];
            }
        }
        return medals;
    }
};

// Counts {2, 0, 0, 1, 0} give e = 3 x 1 + 10 x 7 = 73. A gain is scaled by the distance to 1000
// and loses its fraction: from 400, 73 x 600 / 1000 gives 43, and with e / 2 = 36 ratings 6 and 7
// gain 21. From 1200 the distance is -200, so rating 3 changes by -14 to 1186 and the other two by
// -7 to 1193.
TEST_F(SettlementTest, ExperienceGrowsWithWhatTheSurvivorsDid) {
    struct Case {
        const char* name;
        std::array<std::int32_t, 5> counts;
        std::int32_t rating;
        std::int32_t lifeState;
        std::uint8_t outOfAction;
        std::int32_t rating3;
        std::int32_t rating67;
    };
    // e = 3 (c3 + c4) + 10 (c0 + c1 + c2 + 5); ratings 6 and 7 grow on e / 2.
    const Case cases[] = {
        {"e = 73", {2, 0, 0, 1, 0}, 400, kFit, 0, 443, 421},
        {"wounded", {2, 0, 0, 1, 0}, 400, kWounded, 0, 443, 421},
        {"nothing done still gives 50", {0, 0, 0, 0, 0}, 0, kIncapacitated, 0, 50, 25},
        {"above 1000 falls toward it", {2, 0, 0, 1, 0}, 1200, kFit, 0, 1186, 1193},
        {"dead", {9, 9, 9, 9, 9}, 400, kDead, 0, 400, 400},
        {"out of action", {9, 9, 9, 9, 9}, 400, kFit, 1, 400, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        soldier& member = *Infantry(0, 1)[0];
        member.facts.action_counts = c.counts;
        // All eight ratings start equal, so each expected value below shows its own change. Rating
        // 4 is the control: it must stay where it was.
        member.facts.ratings = {c.rating, c.rating, c.rating, c.rating, c.rating, c.rating, c.rating, c.rating};
        member.life_state = c.lifeState;
        member.out_of_action = c.outOfAction;
        Battle().award_experience();
        EXPECT_EQ(member.facts.ratings[3], c.rating3);
        EXPECT_EQ(member.facts.ratings[6], c.rating67);
        EXPECT_EQ(member.facts.ratings[7], c.rating67);
        EXPECT_EQ(member.facts.ratings[4], c.rating);
        EXPECT_EQ(member.facts.gains[1], c.rating3 - c.rating) << "rating 3 remembers its gain";
        // Without the removal, the next case's award_experience would also run over this man.
        Battle().remove_soldier(member.identity.soldier_index);
    }
}

// A vehicle is held as a soldier too, at the head of its group's list, so the award has to tell it
// from its crew. Both start at 400, and because a survivor earns e = 50 even for nothing done, the
// crewman must rise.
TEST_F(SettlementTest, ExperienceLeavesVehiclesAlone) {
    full_group& panzers = PlacedGroup(1, kPanzerGroup, 0.0f);
    soldier& crewman = *VehicleOf(panzers).next_in_group;
    VehicleOf(panzers).facts.ratings[3] = 400;
    crewman.facts.ratings[3] = 400;
    Battle().award_experience();
    EXPECT_EQ(VehicleOf(panzers).facts.ratings[3], 400);
    EXPECT_GT(crewman.facts.ratings[3], 400) << "the crew are infantrymen";
}

// There are two separate ways to be lost. A beaten side loses its men and vehicles whatever their
// damage, while the group state stays as it was. Otherwise a damaged vehicle is lost when the
// nearest other group is an enemy, and then its group is also put out of the battle.
TEST_F(SettlementTest, TheBeatenSideAndDamagedVehiclesNearTheEnemyGoOutOfAction) {
    struct Case {
        const char* name;
        Side losing;
        bool damaged;
        float friendX;
        float enemyX;
        bool tankLost;
        std::int32_t groupState;
    };
    const Case cases[] = {
        {"side 0 beaten", 0, false, 40.0f, 80.0f, true, full_group::kInAction},
        {"damaged, a friend nearest", kNone, true, 40.0f, 80.0f, false, full_group::kInAction},
        {"damaged, the enemy nearest", kNone, true, 80.0f, 40.0f, true, full_group::kOutOfBattle},
        {"damaged, equally near: the first group wins", kNone, true, 40.0f, 40.0f, false, full_group::kInAction},
        {"undamaged, the enemy nearest", kNone, false, 80.0f, 40.0f, false, full_group::kInAction},
        {"side 1 beaten, damaged, a friend nearest", 1, true, 40.0f, 80.0f, false, full_group::kInAction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The creation order is part of the test: the friends come before the enemy tanks, so with
        // both at 40 the friend is the first found and the tank is kept.
        full_group& tanks = PlacedGroup(0, kPanzerGroup, 0.0f);
        full_group& friends = PlacedGroup(0, kRifleSquad, c.friendX);
        full_group& enemyTanks = PlacedGroup(1, kPanzerGroup, c.enemyX);
        RecordOf(tanks).damaged = c.damaged ? 1 : 0;
        Battle().losing_side = c.losing;

        Battle().mark_lost_vehicles();
        EXPECT_EQ(VehicleOf(tanks).out_of_action != 0, c.tankLost);
        EXPECT_EQ(tanks.group_state, c.groupState);
        for (const soldier* crew = VehicleOf(tanks).next_in_group; crew != nullptr; crew = crew->next_in_group) {
            EXPECT_EQ(crew->out_of_action != 0, c.tankLost) << "the crew go with their vehicle";
        }
        EXPECT_EQ(friends.first_soldier->out_of_action != 0, c.losing == 0);
        EXPECT_EQ(VehicleOf(enemyTanks).out_of_action != 0, c.losing == 1)
            << "the other side's undamaged vehicle keeps its flag clear";
        // Groups left standing would spoil the next case: the old tanks at 0 would be nearer to
        // the new ones than anything placed at 40 or 80.
        Battle().remove_group(enemyTanks.group_index);
        Battle().remove_group(friends.group_index);
        Battle().remove_group(tanks.group_index);
    }
}

// Row 0 is the richest and row 6 the empty one, reached when either the fit men or the result is
// 0. The pair 100 and 99 with result 3 pins a boundary: one man fewer moves the side from row 0 to
// row 1.
TEST_F(SettlementTest, TheMedalRowFollowsTheFitInfantryAndTheResult) {
    struct Case {
        std::int32_t fit;
        std::int32_t result;
        std::int32_t row;
    };
    const Case cases[] = {{60, 4, 0}, {60, 1, 3}, {30, 4, 1}, {20, 2, 4},  {1, 4, 5},
                          {0, 4, 6},  {4, 0, 6},  {5, 7, 5},  {100, 3, 0}, {99, 3, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(medal_row_for(c.fit, c.result), c.row) << c.fit << " fit, result " << c.result;
    }
}

// Each award medal handed out is one round, and a round draws once for each man of the side, the
// dead included. Row 0 holds 1 + 1 + 1 + 2 + 3 = 8 medals, so 60 men cost 480 draws; row 3 holds 3
// and costs 180; two fit and two dead share one round of 4 draws. The count matters because an
// extra draw would shift all later numbers from the same generator.
TEST_F(SettlementTest, TheComputerPlayersMedalsGoToItsBestMenWithOneDrawEachPerRound) {
    struct Case {
        const char* name;
        int fit;
        int dead;
        std::int32_t result;
        std::array<std::int32_t, kAwardKinds + 1> medals;
    };
    const Case cases[] = {
        {"60 fit, result 4: row 0", 60, 0, 4, {1, 1, 1, 2, 3, 0}},
        {"60 fit, result 1: row 3", 60, 0, 1, {0, 0, 0, 1, 2, 0}},
        {"two fit and two dead: row 5 and the wound medals", 2, 2, 4, {0, 0, 0, 0, 1, 2}},
        {"all dead: only the wound medals", 0, 5, 4, {0, 0, 0, 0, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<soldier*> men = Infantry(1, c.fit + c.dead);
        // The dead are taken from the front, so the last man is fit whenever anyone is. Only the
        // fit decide the row: two fit among four men give row 5.
        for (int k = 0; k < c.dead; ++k) {
            men[static_cast<std::size_t>(k)]->life_state = kDead;
        }
        men.back()->facts.action_counts = {3, 0, 0, 0, 0};
        const std::vector<soldier*> others = Infantry(0, 3);
        // Seeding comes directly before the award, so the draw count read below covers this award
        // alone.
        QN_Util::SeedCRand(1944);

        Battle().award_medals(1, c.result, false);
        const std::array<std::int32_t, kAwardKinds + 1> medals = MedalsOf(men);
        EXPECT_EQ(medals, c.medals);
        std::int32_t rounds = 0;
        // Wound medals are left out of the rounds, as they go to the dead without a draw: the case
        // with five dead gives five of them and expects 0 draws.
        for (int kind = 0; kind < kAwardKinds; ++kind) {
            rounds += medals[static_cast<std::size_t>(kind)];
        }
        EXPECT_EQ(QN_Util::CRandDrawCount, rounds * (c.fit + c.dead));
        for (const soldier* member : men) {
            std::int32_t awards = 0;
            for (int kind = 0; kind < kAwardKinds; ++kind) {
                awards += member->facts.medals[static_cast<std::size_t>(kind)];
            }
            EXPECT_LE(awards, 1) << "one medal a man";
        }
        // The best man gets the first kind in stock, which is kind 0 in row 0 and kind 3 in row 3.
        // The case with two fit men is skipped because row 5 holds a single medal of kind 4.
        if (c.fit > 2) {
            EXPECT_EQ(men.back()->facts.medals[0] + men.back()->facts.medals[3], 1) << "15 points beat any draw";
        }
        EXPECT_EQ(MedalsOf(others), (std::array<std::int32_t, kAwardKinds + 1>{})) << "the other side gets none";
        for (soldier* member : men) {
            Battle().remove_soldier(member->identity.soldier_index);
        }
        for (soldier* member : others) {
            Battle().remove_soldier(member->identity.soldier_index);
        }
    }
}

// With the last argument true, award_medals hands nothing out: it sets the side's row and leaves
// the full stock for award_medal to give by hand.
TEST_F(SettlementTest, EachHumanPlayerKeepsHisOwnStock) {
    Infantry(0, 60);
    Infantry(1, 60);
    Battle().award_medals(0, 4, true);
    Battle().award_medals(1, 1, true);
    for (int kind = 0; kind < kAwardKinds; ++kind) {
        EXPECT_EQ(Battle().medals_left(0, kind), medal_table[0].stock[static_cast<std::size_t>(kind)]);
        EXPECT_EQ(Battle().medals_left(1, kind), medal_table[3].stock[static_cast<std::size_t>(kind)]);
    }
    // The limit is the sum of the row's stock: 1 + 1 + 1 + 2 + 3 = 8 for row 0 and 1 + 2 = 3 for
    // row 3.
    EXPECT_EQ(medal_state.medal_limit[0], 8);
    EXPECT_EQ(medal_state.medal_limit[1], 3);

    // Sides outside 0-3 and kinds outside 0-4 are refused.
    EXPECT_FALSE(Battle().award_medal(4, kNone, 0, true));
    EXPECT_FALSE(Battle().award_medal(-1, 0, 0, true));
    EXPECT_EQ(Battle().medals_left(4, 0), 0);
    EXPECT_EQ(Battle().medals_left(0, 5), 0);
    Battle().award_medals(7, 4, true);
    // Side 0 still has its 3 medals of kind 4, so the call for side 7 did not spill into another
    // side's stock.
    EXPECT_EQ(Battle().medals_left(0, 4), 3);
    // A row outside the table gives the empty row.
    EXPECT_FALSE(Battle().award_medal(2, kNone, 9, true));
    // The row was changed although the call answered false, so a false answer does not mean that
    // nothing happened to the side.
    EXPECT_EQ(medal_state.medal_row[2], 6);
}

// The steps run on one shared state of row 0, with stock {1, 1, 1, 2, 3} and limit 8. Giving a man
// a medal he already has answers true but uses neither stock nor limit. Men 0 to 7 each take one
// place of the limit, and man 0's place is not freed by his take-back, so man 8 is refused even
// though kind 0 is back in stock.
TEST_F(SettlementTest, AssigningAndTakingBackFollowTheStockTheLimitAndTheLog) {
    const std::vector<soldier*> men = Infantry(0, 10);
    const std::vector<soldier*> enemies = Infantry(1, 1);
    const full_group& panzers = PlacedGroup(0, kPanzerGroup, 0.0f);
    const auto index = [&men](int k) { return men[static_cast<std::size_t>(k)]->identity.soldier_index; };
    ASSERT_TRUE(Battle().award_medal(0, kNone, 0, true));

    struct Step {
        const char* name;
        SoldierIndex soldier;
        std::int32_t kind;
        bool give;
        bool result;
    };
    const Step steps[] = {
        {"kind 0 to man 0", index(0), 0, true, true},
        {"kind 0 again to man 0: he keeps one", index(0), 0, true, true},
        {"kind 0 to man 1: none left", index(1), 0, true, false},
        {"take kind 0 back from man 0", index(0), 0, false, true},
        {"take kind 0 back again: the stock is full", index(0), 0, false, false},
        {"kind 1 to man 1", index(1), 1, true, true},
        {"kind 2 to man 2", index(2), 2, true, true},
        {"kind 3 to man 3", index(3), 3, true, true},
        {"kind 3 to man 4", index(4), 3, true, true},
        {"kind 4 to man 5", index(5), 4, true, true},
        {"kind 4 to man 6", index(6), 4, true, true},
        {"kind 4 to man 7: the eighth", index(7), 4, true, true},
        {"kind 0 to man 8: the limit is reached though one was taken back", index(8), 0, true, false},
        {"take back what man 9 never got", index(9), 4, false, true},
        {"take kind 1 back from man 1", index(1), 1, false, true},
        {"a soldier of the other side", enemies[0]->identity.soldier_index, 0, true, false},
        {"a vehicle", panzers.first_soldier->identity.soldier_index, 0, true, false},
        {"the wound medal", index(8), kWoundMedal, true, false},
        {"an empty slot", kMaxSoldiers - 1, 0, true, false},
        {"an index beyond the table", kMaxSoldiers, 0, true, false},
    };
    // Each step depends on the stock and count left by those before it, so an added or moved step
    // changes the expected answers and the log below.
    for (const Step& step : steps) {
        EXPECT_EQ(Battle().award_medal(0, step.soldier, step.kind, step.give), step.result) << step.name;
    }
    EXPECT_EQ(men[0]->facts.medals[0], 0);
    EXPECT_EQ(men[1]->facts.medals[1], 0);
    EXPECT_EQ(men[7]->facts.medals[4], 1);
    EXPECT_EQ(men[8]->facts.medals[0], 0);
    EXPECT_EQ(Battle().medals_left(0, 0), 1);
    EXPECT_EQ(Battle().medals_left(0, 1), 1);
    // Eight new awards were made, to men 0 to 7; the take-backs from men 0 and 1 do not lower the
    // count.
    EXPECT_EQ(medal_state.medals_awarded[0], 8);
    // The count keeps its value after a take-back, so the next assignment is logged past the emptied entry; a
    // take-back moves the later entries down over its own.
    EXPECT_EQ(medal_state.medal_log_soldiers[0],
              (std::array<std::int32_t, 8>{-1, index(2), index(3), index(4), index(5), index(6), index(7), -1}));
    // Kinds and soldiers are parallel arrays and must shift together. Before man 1's take-back the
    // soldiers read -1 and then men 1 to 7; removing man 1 moves men 2 to 7 down one place and
    // leaves -1 at the end.
    EXPECT_EQ(medal_state.medal_log_kinds[0], (std::array<std::int32_t, 8>{-1, 2, 3, 3, 4, 4, 4, -1}));
}

// The factor falls with the kind: 100 for kind 0, as 100 x 400 / 1000 = 40, then 70, 50, 30 and
// 20. Rating 2 is the morale rating, and its rise is shown in gains[0].
TEST_F(SettlementTest, AMedalRaisesTheMoraleRatingOnceAndShowsItsRiseThere) {
    struct Case {
        std::int32_t kind;
        std::int32_t rise;
    };
    // From a morale rating of 600: factor x (1000 - 600) / 1000.
    const Case cases[] = {{0, 40}, {1, 28}, {2, 20}, {3, 12}, {4, 8}};
    const std::vector<soldier*> men = Infantry(0, kAwardKinds);
    // The carried group is numbered from the first man's index, so each man has a counterpart for
    // the next battle and award_medal has to update both.
    Battle().carry_over_groups = CarriedGroup(0, kRifleSquad, kAwardKinds, men[0]->identity.soldier_index);
    ASSERT_TRUE(Battle().award_medal(0, kNone, 0, true));
    const soldier* carried = Battle().carry_over_groups->first_soldier;
    // The cases must stay in kind order from 0: the kind picks the man, while the carried pointer
    // moves one man on at the end of each pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        soldier& member = *men[static_cast<std::size_t>(c.kind)];
        member.facts.ratings = {3, 500, 600, 500, 500, 500, 500, 500};
        member.facts.gains = {};
        // Both copies start from the same facts, so the comparisons after the award show that it
        // changed them alike.
        Battle().find_carried_soldier(member.identity.soldier_index)->facts = member.facts;

        ASSERT_TRUE(Battle().award_medal(0, member.identity.soldier_index, c.kind, true));
        EXPECT_EQ(member.facts.ratings, (std::array<std::int32_t, 8>{3, 500, 600 + c.rise, 500, 500, 500, 500, 500}));
        EXPECT_EQ(member.facts.gains, (std::array<std::int32_t, 6>{c.rise, 0, 0, 0, 0, 0}));
        EXPECT_EQ(carried->facts.ratings, member.facts.ratings) << "the man of the next battle";
        EXPECT_EQ(carried->facts.gains, member.facts.gains);
        EXPECT_EQ(carried->facts.medals[static_cast<std::size_t>(c.kind)], 1);

        // A second medal of the kind is refused, and raises nothing.
        Battle().award_medal(0, kNone, 0, true);
        // The row was chosen again just above, which refills the stock. The answer therefore
        // cannot come from a lack of medals, and the stock still being full afterwards shows that
        // the repeat took none.
        EXPECT_TRUE(Battle().award_medal(0, member.identity.soldier_index, c.kind, true));
        EXPECT_EQ(member.facts.medals[static_cast<std::size_t>(c.kind)], 1);
        EXPECT_EQ(member.facts.ratings[2], 600 + c.rise);
        EXPECT_EQ(Battle().medals_left(0, c.kind), medal_table[0].stock[static_cast<std::size_t>(c.kind)]);
        carried = carried->next_in_group;
    }
    // The wound medal is never in stock, and is not given by hand.
    EXPECT_EQ(Battle().medals_left(0, kWoundMedal), 0);
    EXPECT_FALSE(Battle().award_medal(0, men[0]->identity.soldier_index, kWoundMedal, true));
    EXPECT_EQ(men[0]->facts.medals[kWoundMedal], 0);
}

// The distance 1000 - min() is 2147484648, already more than a 32-bit int holds, so the rise needs
// wider arithmetic. The true rise of about 214.7 million leaves the rating well below zero, which
// is what the two bounds check.
TEST_F(SettlementTest, AMedalForAManWithAWildRatingStaysWithinAnInt) {
    soldier& member = *Infantry(0, 1)[0];
    ASSERT_TRUE(Battle().award_medal(0, kNone, 0, true));
    member.facts.ratings[2] = std::numeric_limits<std::int32_t>::min();
    ASSERT_TRUE(Battle().award_medal(0, member.identity.soldier_index, 0, true));
    EXPECT_GT(member.facts.ratings[2], std::numeric_limits<std::int32_t>::min());
    EXPECT_LT(member.facts.ratings[2], 0);
}

// The first argument is the side, the second the kind of loss. Three of the four men are marked,
// yet the count of lost men is 2, so one of the three conditions is not a loss. The third vehicle
// of side 0 is untouched, so that counting all vehicles instead of the lost ones would show.
TEST_F(SettlementTest, TheDebriefingCountsLostMenAndVehiclesByCrewClass) {
    const std::vector<soldier*> men = Infantry(0, 4);
    men[0]->life_state = kDead;
    men[1]->out_of_action = 1;
    men[2]->life_state = kIncapacitated;
    full_group& knockedOut = PlacedGroup(0, kPanzerGroup, 0.0f);
    full_group& leftBehind = PlacedGroup(0, kPanzerGroup, 0.0f);
    PlacedGroup(0, kPanzerGroup, 0.0f);
    RecordOf(knockedOut).knocked_out = 1;
    leftBehind.group_state = full_group::kOutOfBattle;
    RecordOf(leftBehind).crew_class = 1;
    RecordOf(PlacedGroup(1, kPanzerGroup, 0.0f)).knocked_out = 1;

    EXPECT_EQ(Battle().count_soldiers(0, 0), 2);
    EXPECT_EQ(Battle().count_soldiers(1, 0), 0);
    EXPECT_EQ(Battle().count_soldiers(0, 1), 1);
    EXPECT_EQ(Battle().count_soldiers(0, 2), 1);
    EXPECT_EQ(Battle().count_soldiers(0, 3), 1);
    EXPECT_EQ(Battle().count_soldiers(1, 2), 1);
    // A kind outside 0 to 3 answers -1, which cannot be mistaken for a count of no losses.
    EXPECT_EQ(Battle().count_soldiers(0, 4), -1);
    EXPECT_EQ(Battle().count_soldiers(0, -1), -1);
}

// Choosing row 0 must change the hash, and going back to the empty row must restore it exactly, so
// nothing of the earlier row may linger in the hashed state.
TEST_F(SettlementTest, TheMedalStateJoinsTheBattleHash) {
    const auto hash = [] {
        QN_Util::StateHasher hasher;
        Battle().AddToStateHash(hasher);
        return hasher.Value();
    };
    Infantry(0, 3);
    Battle().award_medal(0, kNone, 6, true);
    const std::uint64_t before = hash();
    Battle().award_medal(0, kNone, 0, true);
    EXPECT_NE(hash(), before);
    Battle().award_medal(0, kNone, 6, true);
    EXPECT_EQ(hash(), before);
}

} // namespace
} // namespace battletest
