/*
 * Checks what BattleOrderLines reports about the soldier selected in the input controller: his
 * ranges, his height class, that of his target and whether he is armed. A test fills one
 * weapon-table row with SetRow, makes soldiers, arms them through a weapon instance that points at
 * the row, selects one and reads a FireLineShooter back. The weapon table is global, so the
 * fixture copies it before a test and puts the copy back afterwards.
 */
#include "battleview/markers/BattleOrderLines.h"

#include "battle/records/BattleTables.h"
#include "battle/records/ShellSoldier.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "gamedata/TypeTables.h"
#include "shell/windows/InputControllerClass.h"
#include "tests/battle/records/support/TestBattle.h"

#include <gtest/gtest.h>

#include <array>

namespace markertest {
namespace {

constexpr std::int32_t kRow = 2;
constexpr std::int32_t kDirectFire = 2;
constexpr std::int32_t kSupportFire = 3;

// A battle whose selection the input routing holds, with weapon-table row 2 as each test sets it.
class BattleOrderLinesTest : public battletest::BattleTest {
protected:
    BattleOrderLinesTest() : saved_(RV_GameSystem::Weapon_data_base) {}
    ~BattleOrderLinesTest() override { RV_GameSystem::Weapon_data_base = saved_; }

    static void SetRow(std::int32_t type, std::int32_t minimum, const std::array<std::int32_t, 5>& ranges) {
        auto& record = RV_GameSystem::Weapon_data_base.records[kRow];
        record[battle::weapon_column::kWeaponType] = type;
        record[battle::weapon_column::kMinimumRange] = minimum;
        // The maximum ranges fill consecutive columns, one for each ammunition kind, so kind 2
        // reads the third entry.
        for (std::size_t kind = 0; kind < ranges.size(); ++kind) {
            record[battle::weapon_column::kFirstMaximumRange + kind] = ranges[kind];
        }
    }

    battle::soldier& Soldier(battle::Side side) {
        return *NewTeam(NewGroup(side), 1, battletest::kRifleman).first_soldier;
    }

    // The row's weapon in his first slot, which he uses.
    void Arm(battle::soldier& member) {
        const battle::WeaponInstanceIndex index = Battle().new_weapon_instance();
        battle::weapon_instance_at(index)->weapon_row = kRow;
        member.weapons[0] = index;
        member.forced_slot = 0;
    }

    // The input controller holds shell handles and not soldier pointers, so both helpers convert
    // first.
    void Select(battle::soldier& member) { input_.selectedUnit = battle::shell_handle(&member); }
    void Hover(battle::soldier& member) { input_.hoveredUnit = battle::shell_handle(&member); }

    FireLineShooter Read() const {
        FireLineShooter shooter;
        // A failed expectation does not end the test: the shooter goes back with its defaults and
        // the caller's checks run on those.
        EXPECT_TRUE(lines_.SelectedShooter(shooter));
        return shooter;
    }

    RV_GameSystem::WeaponDataBase saved_;
    shell::InputControllerClass input_{nullptr};
    // Declared after input_, so it is destroyed first and the global slot never outlasts the
    // controller it refers to.
    QN_Util::ScopedInstall<decltype(shell::inputController)> useInput_{shell::inputController, input_};
    BattleOrderLines lines_;
};

TEST_F(BattleOrderLinesTest, NobodySelectedNothingToRead) {
    FireLineShooter shooter;
    EXPECT_FALSE(lines_.SelectedShooter(shooter));
    bool reaches = true;
    std::int32_t shortfall = 0;
    EXPECT_FALSE(lines_.SelectedGroupReach({0, 0, 0}, reaches, shortfall));
}

TEST_F(BattleOrderLinesTest, ARiflemansReachIsHisSlotsWithTheAmmunitionHeUses) {
    SetRow(kDirectFire, 7, {100, 200, 300, 400, 500});
    battle::soldier& rifleman = Soldier(0);
    Arm(rifleman);
    // Kind 2 picks the third range of the row, 300.
    rifleman.forced_kind = 2;
    rifleman.animation.posture = 1;
    Select(rifleman);
    FireLineShooter shooter = Read();
    EXPECT_FALSE(shooter.vehicle);
    EXPECT_FALSE(shooter.support);
    EXPECT_EQ(shooter.maximumRange, 300);
    EXPECT_EQ(shooter.heightClass, 1);
    EXPECT_EQ(shooter.targetHeightClass, FireLineShooter::kDefaultTargetClass);

    EXPECT_TRUE(shooter.armed);

    // Bare hands and an empty slot are told apart by armed: bare hands reach 0 and still count as
    // armed, so a range of 0 does not mean unarmed.
    rifleman.forced_slot = battle::kBareHandsSlot;
    shooter = Read();
    EXPECT_EQ(shooter.maximumRange, 0) << "bare hands";
    EXPECT_TRUE(shooter.armed) << "bare hands";

    rifleman.forced_slot = 1;
    EXPECT_FALSE(Read().armed) << "an empty slot in use";
}

TEST_F(BattleOrderLinesTest, ASupportWeaponGivesBothRanges) {
    // No ammunition kind is forced here; the expected maximum, 700, is the row's largest range and
    // neither its first nor its last.
    SetRow(kSupportFire, 40, {100, 700, 300, 400, 500});
    battle::soldier& mortarman = Soldier(0);
    Arm(mortarman);
    Select(mortarman);
    const FireLineShooter shooter = Read();
    EXPECT_TRUE(shooter.support);
    EXPECT_EQ(shooter.minimumRange, 40);
    EXPECT_EQ(shooter.maximumRange, 700);
}

TEST_F(BattleOrderLinesTest, AVehicleReadsItsTeamsBestWeapon) {
    SetRow(kDirectFire, 5, {100, 200, 900, 400, 500});
    battle::soldier& tank = Soldier(0);
    Arm(tank);
    // Kind 2 is what makes him read as a vehicle. The 900 comes from the third column although no
    // ammunition kind is forced.
    tank.kind = 2;
    Select(tank);
    const FireLineShooter shooter = Read();
    EXPECT_TRUE(shooter.vehicle);
    EXPECT_FALSE(shooter.support);
    EXPECT_EQ(shooter.minimumRange, 5);
    EXPECT_EQ(shooter.maximumRange, 900);
}

TEST_F(BattleOrderLinesTest, TheTargetClassIsThatOfAnEnemyUnderTheCursor) {
    battle::soldier& rifleman = Soldier(0);
    battle::soldier& friendly = Soldier(0);
    battle::soldier& enemy = Soldier(1);
    friendly.animation.posture = 0;
    enemy.animation.posture = 3;
    Select(rifleman);
    Hover(friendly);
    EXPECT_EQ(Read().targetHeightClass, FireLineShooter::kDefaultTargetClass);
    // The same lines_ object answers differently once the cursor moves, so the hovered unit has to
    // be looked up on each call.
    Hover(enemy);
    EXPECT_EQ(Read().targetHeightClass, 3);
}

} // namespace
} // namespace markertest
