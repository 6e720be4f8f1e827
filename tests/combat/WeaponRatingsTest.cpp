/*
 * Checks the functions that read the weapon table: id lists, class properties, range margin,
 * penetration, blast, the engage test and the rating built on them. They take a row number and
 * read one shared table, so a fixture object has to be alive while they are called, even where the
 * test never touches it by name. Most tests run a list of cases through one function, with the
 * values chosen on both sides of a limit. Expected ratings are written as formulas, so that each
 * term can be traced to a column of RatingTable.
 */
#include "combat/WeaponRatings.h"
#include "combat/WeaponData.h"
#include "tests/combat/WeaponTableFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using combat_test::WeaponTableFixture;
namespace col = combat::weapon_col;
namespace mode = combat::target_mode;

constexpr std::int32_t kGun = 0;
constexpr std::int32_t kNoFallOff = 1;
constexpr std::int32_t kMortar = 2;
constexpr std::int32_t kCharge = 3;

// Penetration of kind k at step s is its base plus s, so a result names the step it came from.
constexpr std::int32_t kKind0Base = 1000;
constexpr std::int32_t kKind1Base = 2000;
constexpr std::int32_t kKind4Base = 4000;

// Kinds 0, 1 and 4 have a column for each distance step. The bases lie 1000 or more apart, so a
// wrong kind shows as clearly as a wrong step: 2019 can only be kind 1 at step 19.
void SetPenetrationTables(WeaponTableFixture& table, std::int32_t row) {
    for (std::int32_t step = 0; step < col::kPenetrationSteps; ++step) {
        table.Set(row, {{col::kPenetrationKind0 + step, kKind0Base + step},
                        {col::kPenetrationKind1 + step, kKind1Base + step},
                        {col::kPenetrationKind4 + step, kKind4Base + step}});
    }
    // Kinds 2 and 3 have a single column each, which holds at whatever distance the weapon
    // reaches.
    table.Set(row, {{col::kPenetrationKind2, 2500}, {col::kPenetrationKind3, 2600}});
}

// A direct-fire gun of class 4 with long range; a class-0 weapon; an indirect mortar with a blast; a carried charge.
struct RatingTable {
    RatingTable() : table(4) {
        SetPenetrationTables(table, kGun);
        // Each of the five kinds has its own range column. All are filled, so that a zero for a
        // kind outside 0 to 4 cannot be mistaken for an empty column.
        for (std::int32_t kind = 0; kind < 5; ++kind) {
            table.Set(kGun, {{col::kMaximumRange + kind, 5000}});
        }
        // Two rounds per shot double the main term of the gun's ratings, and blast damage 3 times
        // grid reach 5 adds 15. Only kinds 0 and 1 get a blast value; the engage test needs kind 4
        // to have none.
        table.Set(kGun, {{col::kClass, 4},
                         {col::kFireMode, 2},
                         {col::kRatingFlags, 1},
                         {col::kRoundsPerShot, 2},
                         {col::kMinimumRange, 10},
                         {col::kBlastDamage, 3},
                         {col::kBlastDamage + 1, 3},
                         {col::kGridReach, 5}});
        // Only the first penetration column is set, so a result of 77 far out shows that class 0
        // does not move along the steps.
        table.Set(kNoFallOff, {{col::kClass, 0}, {col::kMaximumRange, 300}, {col::kPenetrationKind0, 77}});
        // Kind 0 has penetration at step 0 alone and kind 1 at step 3 alone. At distance 100 kind
        // 0 therefore contributes no penetration and its rating is pure margin and blast, while
        // kind 1 finds its 40 at distance 300.
        table.Set(kMortar, {{col::kClass, 6},
                            {col::kFireMode, 1},
                            {col::kRatingFlags, 4},
                            {col::kRoundsPerShot, 1},
                            {col::kMaximumRange, 800},
                            {col::kMaximumRange + 1, 800},
                            {col::kMinimumRange, 50},
                            {col::kPenetrationKind0, 128},
                            {col::kPenetrationKind1 + 3, 40},
                            {col::kBlastRadius, 12},
                            {col::kBlastRadius + 1, 12},
                            {col::kBlastDamage, 20},
                            {col::kBlastDamage + 1, 20},
                            {col::kGridReach, 3},
                            {col::kGridReach + 1, 3}});
        // Id 1021 is on the carried-explosive list, which spares this row the quartering that the
        // mortar's kind 0 blast gets.
        table.Set(kCharge, {{col::kId, 1021},
                            {col::kClass, 6},
                            {col::kFireMode, 2},
                            {col::kRatingFlags, 4},
                            {col::kMaximumRange, 20},
                            {col::kBlastRadius, 3},
                            {col::kBlastDamage, 50},
                            {col::kGridReach, 2}});
    }
    // Owns the filling of the shared table: the rows are readable until this member is destroyed,
    // which empties them. A second fixture alive at the same time would wipe these rows.
    WeaponTableFixture table;
};

TEST(WeaponDataTest, IdListsHoldTheirIdsAndRangesToTheirEnds) {
    struct Case {
        std::int32_t id;
        bool antiArmour;
        bool closeRange;
        bool carried;
        bool incendiary;
    };
    // Neighbouring ids pin the ends of the ranges: 12026 is on no list, 12027 to 12029 are both
    // anti-armour and close-range, 12030 is anti-armour only and 12031 is nothing again. The
    // carried ids here are incendiary too, but 1002 and 12002 show that the reverse does not hold.
    for (const Case& c : std::vector<Case>{{1017, true, false, false, false},
                                           {1018, false, false, false, false},
                                           {12022, false, false, false, false},
                                           {12023, true, false, false, false},
                                           {12026, false, false, false, false},
                                           {12027, true, true, false, false},
                                           {12029, true, true, false, false},
                                           {12030, true, false, false, false},
                                           {12031, false, false, false, false},
                                           {12100, true, false, false, false},
                                           {1021, false, false, true, true},
                                           {12036, false, false, true, true},
                                           {12103, false, false, true, true},
                                           {1002, false, false, false, true},
                                           {12002, false, false, false, true}}) {
        EXPECT_EQ(combat::is_anti_armour_id(c.id), c.antiArmour) << c.id;
        EXPECT_EQ(combat::is_special_close_range_id(c.id), c.closeRange) << c.id;
        EXPECT_EQ(combat::is_carried_explosive_id(c.id), c.carried) << c.id;
        EXPECT_EQ(combat::is_incendiary_id(c.id), c.incendiary) << c.id;
    }
    // A row outside the table has no id, not id 0's answers.
    const WeaponTableFixture table(1);
    // The argument is a row, not an id. With one row in the table, row 1 is the first past the
    // end.
    EXPECT_FALSE(combat::is_carried_explosive(1));
}

TEST(WeaponDataTest, TheClassColumnGivesShotsSpeedAndFlame) {
    struct Case {
        std::int32_t weaponClass;
        bool single;
        bool bursts;
        bool preferred;
        bool flame;
        std::int32_t speed;
    };
    WeaponTableFixture table(1);
    // The properties overlap, so none can be derived from another: class 5 fires single shots and
    // gives flame, class 14 gives flame without single shots. Classes 4 and 5 alone leave the
    // speed of 75 here.
    for (const Case& c : std::vector<Case>{{0, false, false, false, false, 75},
                                           {4, true, false, false, false, 30},
                                           {5, true, false, false, true, 20},
                                           {7, false, false, true, false, 75},
                                           {8, false, true, false, false, 75},
                                           {12, true, false, false, false, 75},
                                           {13, false, false, true, false, 75},
                                           {14, false, false, false, true, 75}}) {
        // Rewriting the class of the same row is enough, since the functions look the column up at
        // each call.
        table.Set(0, {{col::kClass, c.weaponClass}});
        EXPECT_EQ(combat::fires_single_shots(0), c.single) << c.weaponClass;
        EXPECT_EQ(combat::fires_bursts(0), c.bursts) << c.weaponClass;
        EXPECT_EQ(combat::marks_preferred_target(0), c.preferred) << c.weaponClass;
        EXPECT_EQ(combat::gives_flame(0), c.flame) << c.weaponClass;
        EXPECT_EQ(combat::weapon_shot_speed(0), c.speed) << c.weaponClass;
    }
}

TEST(WeaponDataTest, ColumnsOfAKindOutsideZeroToFourOrARowOutsideTheTableAreZero) {
    const RatingTable fixture;
    // A kind is an offset from the first column of its block, so an unchecked 5 or -1 would read a
    // column belonging to something else instead of giving 0.
    EXPECT_EQ(combat::weapon_maximum_range(kGun, 5), 0);
    EXPECT_EQ(combat::weapon_maximum_range(kGun, -1), 0);
    EXPECT_EQ(combat::weapon_blast_band_damage(kMortar, 4, 0), 0);
    EXPECT_EQ(combat::weapon_penetration_at_step(kGun, 5, 0), 0);
    // The fixture has four rows, so 4 is the first index past them.
    EXPECT_EQ(combat::weapon_class_of(4), 0);
    EXPECT_EQ(combat::weapon_class_of(-1), 0);
}

TEST(WeaponRatingsTest, RangeMarginFallsFromTheMuzzleAndIsZeroOutOfRange) {
    const RatingTable fixture;
    struct Case {
        std::int32_t row;
        std::int32_t distance;
        std::int32_t expected;
    };
    // The margin is the share of the maximum range still left, in whole percent: at 10 it is 4990
    // * 100 / 5000, cut to 99, and at 2500 it is 50. A margin of 0 at 5000 thus means the last
    // unit of range, not out of range. The class-0 row gives a flat 500 up to its range of 300 and
    // 0 beyond.
    for (const Case& c : std::vector<Case>{{kGun, 10, 99},
                                           {kGun, 9, 0},
                                           {kGun, 2500, 50},
                                           {kGun, 5000, 0},
                                           {kGun, 5001, 0},
                                           {kNoFallOff, 0, 500},
                                           {kNoFallOff, 300, 500},
                                           {kNoFallOff, 301, 0}}) {
        EXPECT_EQ(combat::weapon_range_margin(c.row, 0, c.distance), c.expected) << c.row << " at " << c.distance;
    }
}

TEST(WeaponRatingsTest, PenetrationTakesTheNearestStepAndHoldsTheLastFrom1950On) {
    const RatingTable fixture;
    struct Case {
        std::int32_t row;
        std::int32_t kind;
        std::int32_t distance;
        std::int32_t expected;
    };
    // Steps are 100 units apart and change halfway: 149 rounds to step 1, 150 to step 2. From 1950
    // on rounding would ask for step 20, so step 19 is held. Distance 9 lies under the gun's
    // minimum range of 10 and gives 0 whatever the table says.
    for (const Case& c : std::vector<Case>{{kGun, 0, 149, kKind0Base + 1},
                                           {kGun, 0, 150, kKind0Base + 2},
                                           {kGun, 1, 149, kKind1Base + 1},
                                           {kGun, 4, 150, kKind4Base + 2},
                                           {kGun, 0, 1949, kKind0Base + 19},
                                           {kGun, 0, 1950, kKind0Base + 19},
                                           {kGun, 1, 4999, kKind1Base + 19},
                                           {kGun, 2, 1000, 2500},
                                           {kGun, 3, 40, 2600},
                                           {kGun, 0, 9, 0},
                                           {kNoFallOff, 0, 290, 77}}) {
        EXPECT_EQ(combat::weapon_penetration(c.row, c.kind, c.distance), c.expected)
            << "kind " << c.kind << " at " << c.distance;
    }
}

TEST(WeaponRatingsTest, BlastDamageFallsByQuarterBandsAndSmallRadiiReachTwoFourAndSix) {
    WeaponTableFixture table(1);
    for (std::int32_t band = 0; band < col::kBlastBands; ++band) {
        // Damage is stored band by band with five kinds in each, hence 5 * band + kind. Kind 0
        // gets 40, 30, 20 and so on; the 9 for kind 1 would give away a lookup of the wrong kind.
        table.Set(0, {{col::kBlastDamage + 5 * band, 40 - 10 * band}, {col::kBlastDamage + 5 * band + 1, 9}});
    }
    struct Case {
        std::int32_t radius;
        std::int32_t distance;
        std::int32_t expected;
    };
    // Radius 12 has bands 3 units wide with the far end included: 3 still gives 40, 4 gives 30, 12
    // gives 10 and 13 nothing. Radius 3 does not use quarters of 3: distances 1 and 2 share the
    // second band and 3 falls in the third. With radius 0 only the very point of impact is hit.
    for (const Case& c : std::vector<Case>{{12, 0, 40},
                                           {12, 3, 40},
                                           {12, 4, 30},
                                           {12, 9, 20},
                                           {12, 10, 10},
                                           {12, 12, 10},
                                           {12, 13, 0},
                                           {3, 1, 30},
                                           {3, 2, 30},
                                           {3, 3, 20},
                                           {7, 6, 10},
                                           {0, 0, 40},
                                           {0, 1, 0}}) {
        table.Set(0, {{col::kBlastRadius, c.radius}});
        EXPECT_EQ(combat::weapon_blast_damage(0, 0, c.distance), c.expected)
            << "radius " << c.radius << " at " << c.distance;
    }
}

TEST(WeaponRatingsTest, EngagingNeedsTheFireModeARangeShortOfTheLastUnitAndABlastValue) {
    const RatingTable fixture;
    struct Case {
        std::string name;
        std::int32_t row;
        std::int32_t mode;
        std::int32_t kind;
        std::int32_t distance;
        bool expected;
    };
    // Each refused case fails one condition while the others hold. At 5000 the gun is refused
    // although the range margin counts that unit as within range, and kind 3 passes without a
    // blast value where kind 4 does not.
    for (const Case& c :
         std::vector<Case>{{"direct fire at soldiers", kGun, mode::kSoldiers, 0, 100, true},
                           {"direct only never at vehicles", kGun, mode::kVehicles, 0, 100, false},
                           {"any mode", kGun, mode::kAny, 0, 100, true},
                           {"any mode, the other way", kGun, mode::kAnyToo, 0, 100, true},
                           {"area is no engage mode", kGun, mode::kArea, 0, 100, false},
                           {"at the full range", kGun, mode::kSoldiers, 0, 5000, false},
                           {"short of the minimum", kGun, mode::kSoldiers, 0, 9, false},
                           {"no blast value for the kind", kGun, mode::kSoldiers, 4, 100, false},
                           {"smoke needs none", kGun, mode::kSoldiers, 3, 100, true},
                           {"indirect only at vehicles", kMortar, mode::kVehicles, 0, 100, true},
                           {"indirect only never at soldiers", kMortar, mode::kSoldiers, 0, 100, false}}) {
        EXPECT_EQ(combat::weapon_can_engage(c.row, c.mode, c.kind, c.distance), c.expected) << c.name;
    }
    // The range test of the rating is strictly greater: the last unit still rates.
    EXPECT_GT(combat::weapon_rating(kGun, 5000, mode::kSoldiers, 0), 0);
}

TEST(WeaponRatingsTest, RatingsFollowTheirModeAndDiscountBlasts) {
    const RatingTable fixture;
    struct Case {
        std::string name;
        std::int32_t row;
        std::int32_t distance;
        std::int32_t mode;
        std::int32_t kind;
        std::int32_t expected;
    };
    // Gun at 2500: the last step's penetration 1019, margin 50. Mortar at 100 (step 1 of kind 0 is 0): margin 87.
    const std::int32_t bent = static_cast<std::int32_t>(std::pow(1009.0f, 1.1f));
    // A row outside the table gives -2, apart from the 0 of a kind or mode that has no rating. The
    // gun against soldiers comes to 2 * (509 + 3) + 15 = 1039, and in area fire to 2 * (1 + 254) +
    // 15 = 525. The mortar's blast sum against soldiers is 1 + 120 = 121, which kind 0 cuts to 30
    // and kind 1 keeps. The shifts and divisions drop their remainders term by term, so regrouping
    // them changes the results.
    for (const Case& c : std::vector<Case>{
             {"row outside the table", 9, 100, mode::kSoldiers, 0, -2},
             {"smoke", kGun, 100, mode::kSoldiers, 3, 0},
             {"no kind", kGun, 100, mode::kSoldiers, -1, 0},
             {"soldiers by penetration", kGun, 2500, mode::kSoldiers, 0, 2 * ((1019 >> 1) + (50 >> 4)) + 3 * 5},
             {"vehicles it cannot engage", kGun, 2500, mode::kVehicles, 0, bent},
             {"area", kGun, 2500, mode::kArea, 0, 2 * (50 / 32 + 1019 / 4) + 3 * 5},
             {"unknown mode", kGun, 2500, 3, 0, 0},
             {"soldiers by blast, quartered", kMortar, 100, mode::kSoldiers, 0, ((87 >> 6) + 2 * 20 * 3) / 4},
             {"soldiers by blast, kind 1 not quartered", kMortar, 100, mode::kSoldiers, 1, (87 >> 6) + 2 * 20 * 3},
             {"vehicles engaged, kind 1 halved", kMortar, 300, mode::kVehicles, 1, (10 * 40 - 50) / 2},
             {"area, quartered", kMortar, 100, mode::kArea, 0, (87 / 32 + 0 / 4 + 20 * 3) / 4},
             {"a carried explosive keeps its blast", kCharge, 0, mode::kSoldiers, 0, (100 >> 6) + 2 * 50 * 2}}) {
        EXPECT_EQ(combat::weapon_rating(c.row, c.distance, c.mode, c.kind), c.expected) << c.name;
    }
}

TEST(WeaponRatingsTest, DamageValueIsKeptWithinOneTo999) {
    WeaponTableFixture table(1);
    // The lower limit is 1, not 0, so an empty or negative column still yields some damage. The
    // stored value sits at offset 2 because the question is asked for 2.
    for (const auto& [stored, expected] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {0, 1}, {-5, 1}, {1, 1}, {40, 40}, {999, 999}, {1500, 999}}) {
        table.Set(0, {{col::kGridDamage + 2, stored}});
        EXPECT_EQ(combat::weapon_damage_value(0, 2), expected) << stored;
    }
}

} // namespace
