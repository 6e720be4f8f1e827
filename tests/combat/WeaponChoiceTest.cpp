/*
 * Checks how choose_weapon settles a slot, an ammunition kind and direct or indirect fire for one
 * man, and what the range and special-weapon questions answer about the weapons he holds. The
 * fixture fills the weapon table, each test places and arms a man on top of it, and the outcome is
 * read back from his target, his forced slot and kind, and the loaded, next and previous kinds of
 * the weapon instance. A second call in the same test starts from the state the first one left, so
 * the order of the calls matters.
 */
#include "combat/WeaponChoice.h"

#include "battle/records/BattleTables.h"
#include "battle/records/WeaponInstance.h"
#include "combat/WeaponData.h"
#include "tests/combat/EngageFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace combat::test {
namespace {

// Rows of the choice tests.
constexpr std::int32_t kBareHands = 0;
constexpr std::int32_t kGrenade = 1;
constexpr std::int32_t kRifle = 2;
constexpr std::int32_t kMachineGun = 3;
constexpr std::int32_t kAntiTank = 4;
constexpr std::int32_t kMortar = 5;
constexpr std::int32_t kLauncher = 6;
constexpr std::int32_t kNoFireMode = 7;

class WeaponChoice : public EngageTest {
protected:
    // A penetration list is indexed by ammunition kind: the rifle has 40 for kind 0 and 80 for
    // kind 1, which the loaded-kind test relies on. Changing a range, penetration or fire mode
    // here shifts the expected slots of the case table below.
    WeaponChoice() {
        Gun(kBareHands, {.weaponClass = 1, .range = 10, .closeUse = 3});
        Gun(kGrenade, {.weaponClass = 11, .fireMode = 3, .range = 30, .penetration = {90, 0, 0, 0}});
        Gun(kRifle, {.weaponClass = 4, .range = 300, .penetration = {40, 80, 0, 0}});
        Gun(kMachineGun, {.weaponClass = 8, .range = 200, .penetration = {60, 0, 0, 0}, .closeUse = 2});
        // Id 1017 is on the anti-armour list, which sets this row apart from the launcher of the
        // same class 6. Its penetration of 200 is the highest here, so losing to the rifle against
        // men cannot come from a weak figure.
        Gun(kAntiTank, {.weaponClass = 6, .range = 300, .penetration = {200, 0, 0, 0}, .id = 1017});
        Gun(kMortar, {.weaponClass = 7, .fireMode = 1, .range = 600, .penetration = {30, 0, 0, 0}, .minimumRange = 50});
        Gun(kLauncher, {.weaponClass = 6, .fireMode = 3, .range = 150, .penetration = {20, 0, 0, 0}});
        Gun(kNoFireMode, {.weaponClass = 4, .fireMode = 0});
    }
    battle::soldier& Shooter(std::int32_t distance, bool seesPoint) {
        battle::soldier& man = Man(0, 100.0f, 100.0f);
        // The point lies straight ahead along falling z: distance 100 puts it at z 0, distance 301
        // at z -201. The distance is stored beside it so that both agree.
        man.target_point = {100.0f, 0.0f, 100.0f - static_cast<float>(distance)};
        man.target.distance = distance;
        // A wall just before him hides every point farther off, and his last look was clear; the ground there is
        // open when he sees.
        if (!seesPoint) {
            man.line_obscuration = 0;
        }
        // The cells are written in both cases because one test calls this repeatedly on the same
        // grid: a case with sight that follows one without must clear the wall left standing.
        for (std::int32_t x = 38; x <= 42; ++x) {
            for (std::int32_t z = 37; z <= 38; ++z) {
                grids_.SetElement(grids_.cells.index_of(x, z), seesPoint ? kind::kOpen : kind::kWall);
            }
        }
        return man;
    }
};

// One choice and its outcome: distance and sees go to Shooter, area, vehicle and grenades go to
// choose_weapon, and the rest is expected. Slot and indirect are compared only when chosen is
// true, so they are mere fillers in a refused case.
struct ChoiceCase {
    std::string name;
    std::function<void(battle::soldier&)> arm;
    std::int32_t distance;
    bool sees;
    bool area;
    bool vehicle;
    bool grenades;
    bool chosen;
    std::int32_t slot;
    std::int32_t indirect;
};

TEST_F(WeaponChoice, SlotByRatingRangeSightAndDistance) {
    auto rifleAnd = [this](std::int32_t slot, std::int32_t row) {
        return [this, slot, row](battle::soldier& m) {
            Give(m, 0, kRifle, 0, 5);
            // Slot 3 holds the grenades; their stock is written straight into the man's
            // ammunition, kind 0, instead of through Give.
            if (slot == 3) {
                m.ammunition[3][0] = 2;
            } else {
                Give(m, slot, row, 0, 5);
            }
        };
    };
    auto only = [this](std::int32_t row, std::int32_t stock) {
        return [this, row, stock](battle::soldier& m) { Give(m, 0, row, 0, stock); };
    };
    // Distances sit on the edges of the rules: 300 and 301 around the rifle's range, 49 just under
    // the mortar's minimum of 50, 10 at the end of the bare hands' reach. Slot 4 stands for bare
    // hands, which win without being handed out by any arm function.
    const std::vector<ChoiceCase> cases{
        {"the better weapon wins", rifleAnd(1, kMachineGun), 100, true, false, false, false, true, 1, 0},
        {"a sight-needing best is passed over",
         [this](battle::soldier& m) {
             // The machine gun has the higher penetration, 60 against 30, but needs sight. Without
             // it the choice falls back to the mortar in slot 0, firing indirectly.
             Give(m, 0, kMortar, 0, 5);
             Give(m, 1, kMachineGun, 0, 5);
         },
         100, false, false, false, false, true, 0, 1},
        {"anti-armour rates -1 against men", rifleAnd(1, kAntiTank), 100, true, false, false, false, true, 0, 0},
        {"anti-armour against a vehicle", rifleAnd(1, kAntiTank), 100, true, false, true, false, true, 1, 0},
        {"anti-armour in area fire", rifleAnd(1, kAntiTank), 100, true, true, false, false, true, 1, 0},
        {"grenades when allowed", rifleAnd(3, kGrenade), 20, true, false, false, true, true, 3, 0},
        {"no grenades unless allowed", rifleAnd(3, kGrenade), 20, true, false, false, false, true, 0, 0},
        {"the full range still fires", only(kRifle, 5), 300, true, false, false, false, true, 0, 0},
        {"one unit beyond it does not", only(kRifle, 5), 301, true, false, false, false, false, 0, 0},
        {"no rounds, no choice", only(kRifle, 0), 100, true, false, false, false, false, 0, 0},
        {"below the minimum range", only(kMortar, 5), 49, true, false, false, false, false, 0, 0},
        {"within 10 units bare hands stay", only(kRifle, 5), 10, true, false, false, false, true, 4, 0},
        {"a close-range weapon gives up bare hands", rifleAnd(1, kMachineGun), 8, true, false, false, false, true, 1,
         0},
        {"a vehicle target is never fought by hand", rifleAnd(1, kMachineGun), 8, true, false, true, false, true, 1, 0},
        {"either mode with sight fires direct", only(kLauncher, 5), 100, true, false, false, false, true, 0, 0},
        {"either mode without sight fires indirect", only(kLauncher, 5), 100, false, false, false, false, true, 0, 1},
        {"a weapon without a fire mode fails", only(kNoFireMode, 5), 100, true, false, false, false, false, 0, 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The man is placed before he is armed, and both happen anew for each case, so the
        // distance and weapons belong to the case named in the trace.
        battle::soldier& shooter = Shooter(c.distance, c.sees);
        c.arm(shooter);
        ASSERT_EQ(choose_weapon(shooter, c.area, c.vehicle, false, c.grenades), c.chosen);
        if (c.chosen) {
            EXPECT_EQ(shooter.target.slot, c.slot);
            EXPECT_EQ(shooter.forced_slot, c.slot);
            EXPECT_EQ(shooter.target.indirect, c.indirect);
            EXPECT_EQ(shooter.target.weapon_class, weapon_class_of(battle::weapon_of_slot(shooter, c.slot)));
        }
    }
}

TEST_F(WeaponChoice, TheLoadedKindStaysWhileItReaches) {
    battle::soldier& shooter = Shooter(100, true);
    Give(shooter, 0, kRifle, 0, 5);
    Give(shooter, 0, kRifle, 1, 5);
    battle::weapon_instance& rifle = *battle::weapon_instance_at(shooter.weapons[0]);
    // Loading kind 0 by hand makes the weaker round, 40 against 80, the current one; the better
    // kind then has to wait in next_kind.
    rifle.loaded_kind = 0;
    // Kind 1 rates better, but kind 0 is loaded and still reaches: it fires first.
    ASSERT_TRUE(choose_weapon(shooter, false, false, false, false));
    EXPECT_EQ(shooter.target.kind, 0);
    EXPECT_EQ(shooter.forced_kind, 0);
    EXPECT_EQ(rifle.next_kind, 1);

    // Out of its reach the new kind is loaded at once.
    weapons_.Set(kRifle, {{weapon_col::kMaximumRange, 50}});
    // Only the column of kind 0 was cut to 50. Kind 1 has its own range column and still reaches
    // 100, so it takes over and kind 0 becomes the previous kind.
    ASSERT_TRUE(choose_weapon(shooter, false, false, false, false));
    EXPECT_EQ(shooter.target.kind, 1);
    EXPECT_EQ(rifle.loaded_kind, 1);
    EXPECT_EQ(rifle.previous_kind, 0);
}

TEST_F(WeaponChoice, SmokeFromTheFirstSlotThatCanLayIt) {
    battle::soldier& shooter = Shooter(100, false);
    Give(shooter, 0, kRifle, 0, 5);
    Give(shooter, 1, kMachineGun, 3, 5);
    Give(shooter, 2, kLauncher, 3, 5);
    battle::weapon_instance& launcher = *battle::weapon_instance_at(shooter.weapons[2]);
    // Starting from kind 1 makes the switch visible: previous_kind must end up as 1, while loaded
    // and next both become the smoke kind 3.
    launcher.loaded_kind = 1;
    // The machine gun needs sight of the point; the launcher may fire unseen.
    ASSERT_TRUE(choose_weapon(shooter, true, false, true, false));
    EXPECT_EQ(shooter.target.slot, 2);
    EXPECT_EQ(shooter.target.kind, 3);
    EXPECT_EQ(launcher.loaded_kind, 3);
    EXPECT_EQ(launcher.next_kind, 3);
    EXPECT_EQ(launcher.previous_kind, 1);
    EXPECT_EQ(shooter.target.indirect, 1);

    // One unit past the launcher's range of 150, so no slot can lay smoke any more.
    shooter.target.distance = 151;
    EXPECT_FALSE(choose_weapon(shooter, true, false, true, false));
    // A vehicle object chooses nothing itself.
    shooter.kind = 2;
    // The distance goes back within range so that the refusal can come only from the changed
    // object kind.
    shooter.target.distance = 100;
    EXPECT_FALSE(choose_weapon(shooter, true, false, true, false));
}

TEST_F(WeaponChoice, RangeQuestionsAndTheSpecialWeapon) {
    weapons_.Set(kLauncher, {{weapon_col::kMinimumRange, 20}, {weapon_col::kMaximumRange + 3, 180}});
    battle::soldier& man = Man(0, 10.0f, 10.0f);
    Give(man, 0, kRifle, 0, 5);
    // The rifle reaches 300 with rounds in stock, yet counts for nothing here. The answer changes
    // only once the launcher has a kind 3 round, and then follows that kind's own column, 180,
    // with both 20 and 180 included.
    EXPECT_EQ(max_weapon_range(man), 0);
    EXPECT_FALSE(has_weapon_in_range(man, 100));
    Give(man, 1, kLauncher, 3, 1);
    EXPECT_EQ(max_weapon_range(man), 180);
    EXPECT_TRUE(has_weapon_in_range(man, 20));
    EXPECT_TRUE(has_weapon_in_range(man, 180));
    EXPECT_FALSE(has_weapon_in_range(man, 19));
    EXPECT_FALSE(has_weapon_in_range(man, 181));

    weapons_.Set(kAntiTank, {{weapon_col::kId, 12028}});
    battle::soldier& panzerfaust = Man(1, 10.0f, 10.0f);
    Give(panzerfaust, 2, kAntiTank, 0, 1);
    EXPECT_FALSE(has_special_weapon(panzerfaust));
    Give(panzerfaust, 2, kAntiTank, 2, 1);
    EXPECT_TRUE(has_special_weapon(panzerfaust));
    Give(panzerfaust, 2, kAntiTank, 2, 0);
    // With no kind 2 round left in stock, the loaded flag of the instance is enough for the weapon
    // to count.
    battle::weapon_instance_at(panzerfaust.weapons[2])->flags |= battle::weapon_instance::kLoaded;
    EXPECT_TRUE(has_special_weapon(panzerfaust));
}

} // namespace
} // namespace combat::test
