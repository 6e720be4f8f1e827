/*
 * Checks how a soldier record is made ready for battle: the ammunition issue and weapon loading,
 * the reset of his state, his rank class, his random ratings, and the carry-over from last
 * battle's man. Most tests seed the C generator with kSeed, run one step, and compare the number
 * of draws taken and the values made from them with the same sequence regenerated by Draws. The
 * order of the draws is therefore part of what is checked: the two timers, then the ammunition,
 * then the ratings. Several tests write to the shared database rows before they make the soldier.
 */
#include "battle/records/SoldierSetup.h"

#include "battle/SoldierPreparation.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "platform/crt/CrtRandom.h"
#include "util/DebugLog.h"
#include "util/RandomDraws.h"

#include "tests/battle/records/support/TestBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace battletest {
namespace {

// Draws and the code under test must start from this same seed, or the expected values no longer
// match the draws taken.
constexpr std::uint32_t kSeed = 1944;
// The data set's rifleman: rank 1, ratings 1-7 of his profile, eleven clips of kind 0 for his rifle in slot 0.
constexpr std::array<std::int32_t, 8> kRiflemanProfile{1, 60, 55, 50, 50, 45, 40, 50};
constexpr std::int32_t kRiflemanClips = 11;
// Each weapon slot has five ammunition kinds in a row, so slot s, kind k is column 21 + 5 * s + k.
// Slot 1, kind 2 is column 28.
constexpr int kFirstAmmunitionSlot = 21;

// The draws a seeded generator gives, for checking what set-up made of them in order.
std::vector<std::int32_t> Draws(std::uint32_t seed, int count) {
    // Seeds the platform generator directly, not through SeedCRand. Tests call this either before
    // the step under test is seeded, or after that step has run, so the two sequences never mix.
    platform::crt::srand(seed);
    std::vector<std::int32_t> draws;
    for (int k = 0; k < count; ++k) {
        draws.push_back(platform::crt::rand());
    }
    return draws;
}

// Restates the issue rule for the tests. The factor is in thousandths, the two draws shift it by
// up to 199 either way, and adding 500 rounds to the nearest unit. With 11 clips, factor 900 and
// equal remainders, 9900 + 500 over 1000 gives 10. A negative result becomes 0.
std::int32_t Issued(std::int32_t amount, std::int32_t factor, std::int32_t r1, std::int32_t r2) {
    return std::max(0, (amount * (r2 % 200 + factor - r1 % 200) + 500) / 1000);
}

// Collects debug log lines while it lives. Install and Remove are tied to its lifetime, so a test
// that ends early on a failed ASSERT still takes the sink away again.
class LogLines : public QN_Util::DebugLogSink {
public:
    LogLines() { QN_Util::debugLogSink.Install(*this); }
    ~LogLines() override { QN_Util::debugLogSink.Remove(*this); }
    void DebugLogLine(const QN_Util::String& line) override { lines.emplace_back(line.ToChars()); }
    std::vector<std::string> lines;
};

class SoldierSetupTest : public BattleTest {
protected:
    // The side is written after creation because new_soldier takes none. It must be set before
    // preparation, since the ammunition issue depends on it.
    battle::soldier& NewSoldier(std::int32_t unitId, bool vehicle = false, battle::Side side = 0) {
        battle::soldier& made = Soldier(Battle().new_soldier(unitId, vehicle));
        made.identity.side = side;
        return made;
    }

    // Returns the shared row itself, not a copy, so a write changes the database for whoever reads
    // the row later. The id must exist, since the index found is used as it stands.
    static RV_GameSystem::UnitRecord& UnitRow(std::int32_t unitId) {
        return RV_GameSystem::Unit_data_base.records[static_cast<std::size_t>(RV_GameSystem::FindUnitIndex(unitId))];
    }

    // Prepares him from a freshly seeded generator; answers the draws he took.
    static std::int32_t Prepare(battle::soldier& member) {
        // Seeding also starts the draw count from zero, so the count returned covers this one
        // preparation even inside a loop.
        QN_Util::SeedCRand(kSeed);
        battle::prepare_for_battle(member);
        return QN_Util::CRandDrawCount;
    }
};

TEST_F(SoldierSetupTest, TheSidesSupplyScalesTheIssuedAmmunition) {
    const auto draws = Draws(kSeed, 4);
    // Statuses 0 to 3 give factors 1000, 900, 600 and 0. Side 2 and status 7 have no entry of
    // their own and fall back to 900, even though status 0 would give side 0 the full 1000.
    const struct {
        battle::Side side;
        std::int32_t status;
        std::int32_t factor;
    } cases[] = {{0, 0, 1000}, {1, 1, 900}, {0, 2, 600}, {1, 3, 0}, {2, 0, 900}, {0, 7, 900}};
    for (const auto& c : cases) {
        Battle().supply_status = {c.status, c.status};
        battle::soldier& member = NewSoldier(kRifleman, false, c.side);
        // Two draws set the timers and two belong to the one stocked ammunition kind. Factor 0
        // still takes its pair, so the draws that follow do not shift with the supply.
        EXPECT_EQ(Prepare(member), 4) << c.side << " " << c.status;
        // The third draw lowers the factor and the fourth raises it. With factor 0 he can still
        // get clips: at best 11 * 199 + 500 = 2689, which gives 2.
        const std::int32_t issued = Issued(kRiflemanClips, c.factor, draws[2], draws[3]);
        // The unit row keeps the whole issue, while the soldier's own stock is smaller by the unit
        // already in the rifle.
        EXPECT_EQ(member.unit_row[kFirstAmmunitionSlot], issued) << c.side << " " << c.status;
        // The rifle loads one stock unit when there is one.
        EXPECT_EQ(member.ammunition[0][0], std::max(issued - 1, 0)) << c.side << " " << c.status;
        EXPECT_EQ(member.posture_timer.period, static_cast<std::uint32_t>(draws[0] % 5000));
        EXPECT_EQ(member.smoke_timer.period, static_cast<std::uint32_t>(draws[1] % 90000));
    }
}

// Calls the issue function with chosen draws, so the clamp and the rounding can be checked without
// a generator. An amount of 80 at factor 0 with r1 199 gives 80 * -199 + 500, which is below zero
// and must come out as 0.
TEST_F(SoldierSetupTest, AnIssueBelowNothingIsNothing) {
    // The pair of cases with amount 3 sits on the rounding edge: 3 * 166 + 500 = 998 gives 0, and
    // 3 * 167 + 500 = 1001 gives 1. A draw of 399 counts as 199, so 600 at factor 900 gives 600 *
    // 701 + 500 = 421100, hence 421.
    const struct {
        std::int32_t amount;
        std::int32_t factor;
        std::int32_t r1;
        std::int32_t r2;
        std::int32_t issued;
    } cases[] = {
        {80, 1000, 0, 0, 80},    {80, 600, 150, 50, 40}, {1000, 0, 0, 199, 199}, {1, 0, 0, 199, 0},
        {80, 0, 199, 0, 0},      {1000, 0, 199, 0, 0},   {3, 0, 0, 166, 0},      {3, 0, 0, 167, 1},
        {600, 900, 399, 0, 421}, {2, 1000, 0, 0, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(battle::issued_ammunition(c.amount, c.factor, c.r1, c.r2), c.issued)
            << c.amount << " " << c.factor << " " << c.r1 << " " << c.r2;
    }
}

TEST_F(SoldierSetupTest, TheFirstStockedSlotBecomesTheDefaultAndItsWeaponLoadsThatKind) {
    RV_GameSystem::UnitRecord& row = UnitRow(kRifleman);
    const std::int32_t rifle = row[RV_GameSystem::unit_slot::kFirstWeapon];
    // Slot 0 keeps its rifle but loses its stock, so the search for a default slot has to pass
    // over an armed slot that has nothing to fire.
    row[kFirstAmmunitionSlot] = 0;
    row[RV_GameSystem::unit_slot::kFirstWeapon + 1] = rifle;
    // Kind 2 of slot 1 becomes the one stocked kind in the columns touched here; kinds 0 and 1
    // come before it, so the kind cannot be right by default.
    row[kFirstAmmunitionSlot + 5 + 2] = 40;
    // A negative count must take no draws and be issued as 0. It would otherwise raise the draw
    // count above 4.
    row[kFirstAmmunitionSlot + 5 + 4] = -6;
    battle::soldier& member = NewSoldier(kRifleman);
    // One database value of 1 or more: two draws beside the timers'.
    EXPECT_EQ(Prepare(member), 4);

    // The preferred slot, the forced slot and kind, and the target's slot and kind must agree,
    // since later code may ask for either pair.
    EXPECT_EQ(member.preferred_slot, 1);
    EXPECT_EQ(member.forced_slot, 1);
    EXPECT_EQ(member.forced_kind, 2);
    EXPECT_EQ(member.target.slot, 1);
    EXPECT_EQ(member.target.kind, 2);
    EXPECT_EQ(member.ammunition[1][4], 0);
    EXPECT_EQ(member.unit_row[kFirstAmmunitionSlot + 5 + 4], 0);

    // A weapon without stock still gets an instance and a full round count. What marks it as empty
    // is the missing loaded flag together with a loaded kind of kNone, so the round count alone
    // says nothing.
    const battle::weapon_instance& empty = *battle::weapon_instance_at(member.weapons[0]);
    EXPECT_FALSE(empty.is_loaded());
    EXPECT_EQ(empty.loaded_kind, battle::kNone);
    EXPECT_EQ(empty.loaded_rounds, battle::weapon_value(rifle, battle::weapon_column::kRoundsPerStockUnit));
    EXPECT_EQ(empty.set, 0);

    // The previous, loaded and next kinds all start as the stocked kind, so the weapon begins with
    // no change of ammunition waiting.
    const battle::weapon_instance& loaded = *battle::weapon_instance_at(member.weapons[1]);
    EXPECT_TRUE(loaded.is_loaded());
    EXPECT_EQ(loaded.flags & battle::weapon_instance::kMounted, battle::weapon_instance::kMounted);
    EXPECT_EQ(loaded.loaded_kind, 2);
    EXPECT_EQ(loaded.previous_kind, 2);
    EXPECT_EQ(loaded.next_kind, 2);
    EXPECT_EQ(loaded.owner_soldier, member.identity.soldier_index);
    EXPECT_EQ(loaded.set, 1);
    // Loading takes one unit from the soldier's stock, but the unit row still holds the full
    // issue.
    EXPECT_EQ(member.ammunition[1][2], member.unit_row[kFirstAmmunitionSlot + 5 + 2] - 1);
    // The estimate is a quarter of the stock left after loading, cut to a whole number: 35 units
    // would give 8.
    EXPECT_EQ(loaded.stock_estimate, member.ammunition[1][2] / 4);
    EXPECT_EQ(member.weapons[2], battle::kNone);
    // The last two entries hold 1 and 0 whatever he carries; the unarmed man in the next test has
    // the same pair.
    EXPECT_EQ(member.weapons[3], 1);
    EXPECT_EQ(member.weapons[4], 0);
}

TEST_F(SoldierSetupTest, AClassOutsideTheDatabaseIsLoggedAndLeavesHimUnarmed) {
    // Made before the soldier, so the single line expected below covers his creation as well as
    // his preparation.
    LogLines log;
    battle::soldier& member = NewSoldier(4242);
    // The rest of the test depends on the id having no row. If a data set ever gained unit 4242,
    // the test would stop here instead of failing further down.
    ASSERT_LT(member.facts.unit_class, 0);
    // The timers are still drawn, but no ammunition is issued, so just two draws are taken.
    EXPECT_EQ(Prepare(member), 2);
    EXPECT_EQ(member.weapons, (std::array<std::int32_t, 5>{-1, -1, -1, 1, 0}));
    for (const auto& kinds : member.ammunition) {
        EXPECT_EQ(kinds, (std::array<std::int32_t, 5>{}));
    }
    EXPECT_EQ(member.preferred_slot, battle::kNone);
    // The table mark shows that no weapon instance was made for him, not merely that his slots are
    // empty.
    EXPECT_EQ(battle::table_marks.weapon_instances, 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("less than zero"), std::string::npos);
}

TEST_F(SoldierSetupTest, AVehicleGetsNoAmmunitionAndTheWeaponsOfUnitRowZero) {
    battle::soldier& tank = NewSoldier(kSherman, true);
    EXPECT_EQ(Prepare(tank), 2);
    for (const auto& kinds : tank.ammunition) {
        EXPECT_EQ(kinds, (std::array<std::int32_t, 5>{}));
    }
    // The expected weapon comes from row 0 and not from a row looked up by the tank's id. Changing
    // the first row of the unit table therefore changes what a vehicle carries.
    const std::int32_t firstWeapon = RV_GameSystem::Unit_data_base.records[0][RV_GameSystem::unit_slot::kFirstWeapon];
    const battle::weapon_instance* weapon = battle::weapon_instance_at(tank.weapons[0]);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->weapon_row, firstWeapon);
    // The weapon exists, but without an ammunition issue nothing can be loaded and no slot becomes
    // the preferred one.
    EXPECT_FALSE(weapon->is_loaded());
    EXPECT_EQ(tank.preferred_slot, battle::kNone);
}

TEST_F(SoldierSetupTest, PreparationPutsHimInPlayCrouchedAndFresh) {
    battle::soldier& member = NewSoldier(kRifleman);
    // The fields are first given values that differ from the expected ones, so each check on them
    // shows a real reset and not a value left from creation.
    member.life_state = battle::kDead;
    member.facts.role_code = 8;
    member.engaged_by = 3;
    member.riding = 1;
    // Posture 2 is standing, 1 crouching and 0 lying, so a standing man has to be brought down to
    // a crouch.
    member.animation.posture = 2;
    Prepare(member);
    EXPECT_EQ(member.life_state, battle::kFit);
    EXPECT_EQ(member.status, 1);
    EXPECT_EQ(member.pending_status, 4);
    EXPECT_EQ(member.morale_strength, 500);
    EXPECT_EQ(member.morale_level, 2);
    EXPECT_EQ(member.facts.role_code, 0);
    EXPECT_EQ(member.engaged_by, 0);
    EXPECT_EQ(member.engaged_timer.period, 0u);
    EXPECT_EQ(member.riding, 0);
    EXPECT_EQ(member.animation.posture, 1);
    EXPECT_EQ(member.animation.side_step, 1);
    EXPECT_EQ(member.cell, 100);
    EXPECT_EQ(member.previous_cell, -1000);
    EXPECT_EQ(member.cover_search_size, 5);
    EXPECT_EQ(member.defend_range, 50);
    EXPECT_EQ(member.eye_height, Battle().eye_heights);
    EXPECT_EQ(member.action, 1);
    EXPECT_EQ(member.identity.unit_type_id, kRifleman);
}

TEST_F(SoldierSetupTest, RankClassFollowsRankAndRiding) {
    // On foot, ranks 0 and 4 give class 0, ranks 5 and 6 give class 1, and rank 7 gives class 4.
    // Riding turns rank 4 into class 2 and rank 5 into class 5, while rank 9 still gives 4. A
    // vehicle gets -1 and also loses its rank, which is why the rank is checked afterwards.
    const struct {
        bool vehicle;
        std::int32_t riding;
        std::int32_t rank;
        std::int32_t rankClass;
        std::int32_t rankAfter;
    } cases[] = {{false, 0, 0, 0, 0}, {false, 0, 4, 0, 4}, {false, 0, 5, 1, 5},
                 {false, 0, 6, 1, 6}, {false, 0, 7, 4, 7}, {false, 1, 4, 2, 4},
                 {false, 1, 5, 5, 5}, {false, 1, 9, 4, 9}, {true, 0, 6, -1, 0}};
    for (const auto& c : cases) {
        battle::soldier& member = c.vehicle ? NewSoldier(kSherman, true) : NewSoldier(kRifleman);
        member.riding = c.riding;
        member.facts.ratings[0] = c.rank;
        member.set_rank_class();
        EXPECT_EQ(member.facts.rank_class, c.rankClass) << c.vehicle << " " << c.riding << " " << c.rank;
        EXPECT_EQ(member.facts.ratings[0], c.rankAfter);
    }
}

TEST_F(SoldierSetupTest, RatingsRiseFromTheProfileByRankQualityAndTwoDrawsEach) {
    battle::full_group& group = NewGroup();
    group.type_index = 0;
    // The bonus depends on the group's quality class, and classes 2 and 6 add nothing. The first
    // case sets class 5 but leaves the man without a group, so the bonus of 75 must not reach him.
    const struct {
        bool inGroup;
        std::int32_t qualityClass;
        std::int32_t bonus;
    } cases[] = {{false, 5, 0}, {true, 0, -100}, {true, 1, -50}, {true, 2, 0}, {true, 5, 75}, {true, 6, 0}};
    // Seven ratings take two draws each, one for the size of the change and one for its sign.
    const auto draws = Draws(kSeed, 14);
    for (const auto& c : cases) {
        // The group has type index 0, so its quality class is read from column 16 of row 0.
        RV_GameSystem::Group_data_base.records[0][16] = c.qualityClass;
        battle::soldier& member = NewSoldier(kRifleman);
        member.identity.group_index = c.inGroup ? group.group_index : battle::kNone;
        member.facts.ratings[0] = 3;
        QN_Util::SeedCRand(kSeed);
        member.randomise_ratings();
        EXPECT_EQ(QN_Util::CRandDrawCount, 14);
        for (int rating = 1; rating <= 7; ++rating) {
            // Rating r uses draws 2 * (r - 1) and the one after it; rating 4 uses draws 6 and 7.
            // The size runs from 0 to 149, and an even second draw makes it negative. Draws of 310
            // and 8 give -10.
            std::int32_t spread = draws[2 * (rating - 1)] % 150;
            if (draws[2 * (rating - 1) + 1] % 2 == 0) {
                spread = -spread;
            }
            const bool quality = rating == 2 || rating == 3 || rating == 4 || rating == 7;
            // The 60 is 20 for each step of rank at rank 3. With a change of -10, rating 1 becomes
            // 60 + 60 - 10 = 110. The quality bonus goes to ratings 2, 3, 4 and 7 alone.
            EXPECT_EQ(member.facts.ratings[rating], kRiflemanProfile[rating] + 60 + spread + (quality ? c.bonus : 0))
                << c.qualityClass << " rating " << rating;
        }
        EXPECT_EQ(member.morale_strength, member.facts.ratings[2]);
    }
}

TEST_F(SoldierSetupTest, FixedRatingsKeepTheProfileAndDrawNothing) {
    const QN_Util::RefPtr<QN_AI::AIOptionsC> options(new QN_AI::AIOptionsC);
    options->noSoldierVariation = true;
    // The option holds until the end of this scope, so the other tests keep their random ratings.
    const QN_Util::ScopedInstall installed(QN_AI::TheOptions, *options);
    battle::soldier& member = NewSoldier(kRifleman);
    // The filler of 999 would show up if a rating were left untouched. The rank is set after it,
    // because the fill also covers entry 0.
    member.facts.ratings.fill(999);
    member.facts.ratings[0] = 4;
    QN_Util::SeedCRand(kSeed);
    member.randomise_ratings();
    EXPECT_EQ(QN_Util::CRandDrawCount, 0);
    // The comparison starts at entry 1, since entry 0 is the rank and not a rating taken from the
    // profile.
    EXPECT_TRUE(std::equal(member.facts.ratings.begin() + 1, member.facts.ratings.end(), kRiflemanProfile.begin() + 1));
    EXPECT_EQ(member.morale_strength, kRiflemanProfile[2]);
}

TEST_F(SoldierSetupTest, OnlyAFitInfantrymanComesBackTheRestAreNewRecruits) {
    // A previous man in life state 0 or 1 comes back, but not in states 2 to 4, nor when he is out
    // of action, nor when he was a vehicle.
    const struct {
        bool vehicle;
        std::int32_t lifeState;
        std::uint8_t outOfAction;
        bool keepRank;
        bool comesBack;
    } cases[] = {{false, 1, 0, false, true},  {false, 1, 0, true, true},   {false, 0, 0, false, true},
                 {false, 2, 0, false, false}, {false, 3, 0, false, false}, {false, 4, 0, false, false},
                 {false, 1, 1, false, false}, {true, 1, 0, false, false}};
    for (const auto& c : cases) {
        battle::soldier& previous = c.vehicle ? NewSoldier(kSherman, true) : NewSoldier(kRifleman);
        previous.give_name("Hollis");
        previous.life_state = c.lifeState;
        previous.out_of_action = c.outOfAction;
        previous.facts.ratings = {6, 101, 102, 103, 104, 105, 106, 107};
        previous.facts.medals = {1, 0, 2, 0, 0, 1};
        previous.facts.action_counts = {3, 1, 4, 1, 5};
        battle::soldier& entry = NewSoldier(kRifleman);
        // The two ranks differ, 2 here and 6 for the previous man, so the result shows which one
        // was kept.
        entry.facts.ratings[0] = 2;
        // The new entry starts dead and out of action to show that both are cleared, whether the
        // old man returns or a recruit takes the place.
        entry.life_state = battle::kDead;
        entry.out_of_action = 1;
        QN_Util::SeedCRand(kSeed);
        entry.carry_over_from(previous, c.keepRank);
        const std::string label = std::to_string(c.lifeState) + " " + std::to_string(c.outOfAction);
        EXPECT_EQ(entry.life_state, battle::kFit) << label;
        EXPECT_EQ(entry.out_of_action, 0) << label;
        EXPECT_EQ(entry.name() == "Hollis", c.comesBack) << label;
        // The name is kept twice, in the record and in the text of his unit row, and the two must
        // agree after a carry-over.
        EXPECT_EQ(entry.unit_row.GetText(0, 25), entry.name()) << label;
        if (c.comesBack) {
            EXPECT_EQ(QN_Util::CRandDrawCount, 0) << label;
            // keepRank leaves the entry its own rank of 2; without it the previous rank of 6 is
            // taken. The other ratings are copied in both cases.
            EXPECT_EQ(entry.facts.ratings[0], c.keepRank ? 2 : 6) << label;
            EXPECT_EQ(entry.facts.ratings[7], 107) << label;
            EXPECT_EQ(entry.facts.medals, previous.facts.medals) << label;
            EXPECT_EQ(entry.facts.action_counts, previous.facts.action_counts) << label;
        } else {
            // Fourteen draws are one full set of random ratings, so a recruit gets fresh ratings
            // and none of the old man's medals or action counts.
            EXPECT_EQ(QN_Util::CRandDrawCount, 14) << label;
            EXPECT_EQ(entry.stream_version, 0) << label;
            EXPECT_EQ(entry.facts.medals, (std::array<std::int32_t, 6>{})) << label;
            EXPECT_EQ(entry.facts.action_counts, (std::array<std::int32_t, 5>{})) << label;
        }
    }
}

// The golden draw log of one new soldier: his timers, his issue, then his ratings; his name comes from the other
// generator.
TEST_F(SoldierSetupTest, ANewTeamMemberDrawsTimersThenAmmunitionThenRatings) {
    battle::full_group& group = NewGroup();
    battle::team& squad = *battle::team_at(Battle().new_team());
    group.add_team(squad.team_index);
    squad.side = 0;
    squad.type_values = {0, 0, 0};
    const battle::SoldierIndex index = Battle().new_soldier(kRifleman, false);
    Battle().supply_status = {1, 1};
    QN_Util::SeedCRand(kSeed);
    // Name draws are counted as a difference, because this counter belongs to the other generator
    // and seeding the C one is not relied on to reset it.
    const std::int32_t nameDraws = QN_Util::EngineRandDrawCount;
    battle::add_new_soldier(squad, index, nullptr);
    battle::soldier& member = Soldier(index);

    // The 18 draws are 2 for the timers, 2 for the ammunition and 14 for the ratings. Regenerating
    // them here, after the count could have been disturbed, is fine because only their values are
    // used.
    const auto draws = Draws(kSeed, 18);
    EXPECT_EQ(QN_Util::CRandDrawCount, 18);
    EXPECT_GT(QN_Util::EngineRandDrawCount, nameDraws);
    EXPECT_EQ(member.posture_timer.period, static_cast<std::uint32_t>(draws[0] % 5000));
    EXPECT_EQ(member.smoke_timer.period, static_cast<std::uint32_t>(draws[1] % 90000));
    EXPECT_EQ(member.unit_row[kFirstAmmunitionSlot], Issued(kRiflemanClips, 900, draws[2], draws[3]));
    // The first four draws are spent before the ratings, so rating 1 uses the fifth and sixth.
    std::int32_t spread = draws[4] % 150;
    if (draws[5] % 2 == 0) {
        spread = -spread;
    }
    // At rank 1 the rank adds 20. Rating 1 has no quality bonus, so the group's class does not
    // matter here.
    EXPECT_EQ(member.facts.ratings[1], kRiflemanProfile[1] + 20 + spread);
    EXPECT_EQ(member.facts.rank_class, 0);
    EXPECT_FALSE(member.name().empty());
    EXPECT_EQ(member.unit_row.GetText(0, 25), member.name());
}

TEST_F(SoldierSetupTest, ATeamMemberAfterLastBattlesManTakesHisNameRankAndRatingsWithoutRatingDraws) {
    battle::full_group& group = NewGroup();
    battle::team& squad = *battle::team_at(Battle().new_team());
    group.add_team(squad.team_index);
    battle::soldier& veteran = NewSoldier(kRifleman);
    veteran.give_name("Dawes");
    veteran.facts.ratings = {5, 11, 12, 13, 14, 15, 16, 17};
    const battle::SoldierIndex index = Battle().new_soldier(kRifleman, false);
    QN_Util::SeedCRand(kSeed);
    battle::add_new_soldier(squad, index, &veteran);
    // The timers and the ammunition still draw, but the ratings are copied, so the 14 rating draws
    // are not taken.
    EXPECT_EQ(QN_Util::CRandDrawCount, 4);
    EXPECT_EQ(Soldier(index).name(), "Dawes");
    EXPECT_EQ(Soldier(index).facts.ratings, veteran.facts.ratings);
    // Rank 5 on foot gives class 1, so the class must be worked out after the veteran's rank has
    // been taken over.
    EXPECT_EQ(Soldier(index).facts.rank_class, 1);
}

} // namespace
} // namespace battletest
