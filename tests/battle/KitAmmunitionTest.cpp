#include "battle/SoldierPreparation.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "gamedata/TypeTables.h"

#include "tests/battle/records/support/TestBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace battletest {
namespace {

// What a soldier of 1944 went into battle with, in rounds: a man's load for his own weapon, and what a vehicle or gun
// stowed for each of its weapons (a crew's machine gun fed from belts a man could never carry).
struct Rounds {
    std::int32_t lowest;
    std::int32_t highest;
};

struct Believable {
    Rounds carried;
    Rounds stowed;
};

constexpr Believable kRifle{{40, 150}, {40, 150}};
constexpr Believable kSubmachineGun{{60, 300}, {60, 300}};
constexpr Believable kMachineGun{{200, 1500}, {200, 6000}};
constexpr Believable kMortar{{10, 60}, {10, 60}};
constexpr Believable kGun{{20, 120}, {20, 120}};

// The kit's weapons by what they are; a weapon not named here has no load to be judged by.
std::optional<Believable> BelievableFor(const std::string& weapon) {
    static const std::vector<std::pair<std::string, Believable>> weapons = {
        {"M1 Garand", kRifle},
        {"Kar98k", kRifle},
        {"M1A1 Thompson", kSubmachineGun},
        {"MP40", kSubmachineGun},
        {"M1919A4 MG", kMachineGun},
        {"MG42", kMachineGun},
        {"MG34", kMachineGun},
        {"M2HB .50 cal", kMachineGun},
        {"M2 60mm Mortar", kMortar},
        {"8cm GrW 34", kMortar},
        {"57mm Gun M1", kGun},
        {"7.5cm PaK 40", kGun},
        {"75mm Gun M3", kGun},
        {"7.5cm KwK 40", kGun},
    };
    const auto found = std::find_if(weapons.begin(), weapons.end(), [&](const auto& w) { return w.first == weapon; });
    return found != weapons.end() ? std::optional<Believable>(found->second) : std::nullopt;
}

void ExpectBelievable(const std::string& who, std::int32_t weaponRow, std::int32_t rounds, bool stowed) {
    const std::string weapon = battle::weapon_name(weaponRow);
    const std::optional<Believable> believable = BelievableFor(weapon);
    if (!believable) {
        ADD_FAILURE() << who << ": the kit's " << weapon << " has no believable load here";
        return;
    }
    const Rounds range = stowed ? believable->stowed : believable->carried;
    EXPECT_GE(rounds, range.lowest) << who << "'s " << weapon;
    EXPECT_LE(rounds, range.highest) << who << "'s " << weapon;
}

// The rounds of every kind in a soldier's slot, loaded and carried, as his card counts them.
std::int32_t SlotRounds(const battle::soldier& member, std::int32_t slot) {
    std::int32_t rounds = 0;
    for (std::int32_t kind = 0; kind < battle::kAmmunitionKinds; ++kind) {
        rounds += member.ammunition_of_slot(slot, kind);
    }
    return rounds;
}

// The rounds of every kind a vehicle's mount holds: its weapon's loaded rounds and its stock.
std::int32_t MountRounds(const battle::team_record& record, const battle::weapon_instance& weapon) {
    std::int32_t rounds = weapon.is_loaded() ? weapon.loaded_rounds : 0;
    for (std::int32_t kind = 0; kind < battle::kAmmunitionKinds; ++kind) {
        const auto column = battle::team_record::mount_stock_column(weapon.set, weapon.mount, kind);
        rounds += record.vehicle[static_cast<std::size_t>(column)] * battle::rounds_per_stock_unit(weapon.weapon_row);
    }
    return rounds;
}

// The supply statuses a side goes into battle with but for a side cut off: full, and the ordinary.
constexpr std::int32_t kSupplied[] = {0, 1};

class KitAmmunitionTest : public BattleTest {};

// Every unit of both sides' tables set up as a soldier going into battle: each weapon he carries starts with a load a
// man carried for it, whatever his draws.
TEST_F(KitAmmunitionTest, EveryKitSoldierCarriesALoadHisWeaponWasCarriedWith) {
    ASSERT_GT(RV_GameSystem::Unit_data_base.count, 0);
    for (const std::int32_t supply : kSupplied) {
        for (std::int32_t unit = 0; unit < RV_GameSystem::Unit_data_base.count; ++unit) {
            Battle().supply_status = {supply, supply};
            const auto& row = RV_GameSystem::Unit_data_base.records[static_cast<std::size_t>(unit)];
            const std::string who = row.GetText(0, 25) + " (supply " + std::to_string(supply) + ")";
            // Several men of the unit, each with draws of his own.
            for (int man = 0; man < 8; ++man) {
                battle::soldier& member = Soldier(Battle().new_soldier(row[RV_GameSystem::unit_slot::kId], false));
                battle::prepare_for_battle(member);
                for (std::int32_t slot = 0; slot < 3; ++slot) {
                    const std::int32_t weapon = battle::weapon_of_slot(member, slot);
                    if (weapon != battle::kNone) {
                        ExpectBelievable(who, weapon, SlotRounds(member, slot), false);
                    }
                }
            }
            RenewBattle();
        }
    }
}

// Every vehicle and gun of both sides that bears a weapon, built with its crew as a group of the kit's types: each of
// its weapons starts with what such a vehicle stowed for it, and the crewman who mans it holds as much.
TEST_F(KitAmmunitionTest, EveryKitVehicleAndGunStowsWhatItWentToWarWith) {
    namespace group_slot = RV_GameSystem::group_slot;
    std::set<std::int32_t> built;
    for (const std::int32_t supply : kSupplied) {
        for (std::int32_t type = 0; type < RV_GameSystem::Group_data_base.count; ++type) {
            const auto& groupType = RV_GameSystem::Group_data_base.records[static_cast<std::size_t>(type)];
            if (groupType[group_slot::kVehicleIdAsRead] == 0) {
                continue;
            }
            Battle().supply_status = {supply, supply};
            battle::full_group& group = NewGroup(0);
            ASSERT_TRUE(group.setup_from_type(groupType[group_slot::kTypeId]));
            ASSERT_NE(group.vehicle, nullptr);
            const battle::team_record& record = *group.vehicle;
            built.insert(groupType[group_slot::kVehicleIdAsRead]);
            const std::string who = group.type_name_text() + " (supply " + std::to_string(supply) + ")";
            for (int list = 0; list < battle::team_record::kSlotLists; ++list) {
                for (int mount = 0; mount < battle::team_record::kMounts; ++mount) {
                    const battle::weapon_instance* weapon = battle::weapon_instance_at(record.slot_weapon(list, mount));
                    if (weapon == nullptr) {
                        continue;
                    }
                    const std::int32_t rounds = MountRounds(record, *weapon);
                    ExpectBelievable(who, weapon->weapon_row, rounds, true);
                    const auto position = static_cast<std::size_t>(list * battle::team_record::kMounts + mount);
                    if (const battle::soldier* crewman = battle::soldier_at(record.crew_positions[position])) {
                        EXPECT_EQ(SlotRounds(*crewman, 0), rounds) << who << " position " << position;
                    }
                }
            }
            RenewBattle();
        }
    }
    // Each armed vehicle of the tables is one of the types' vehicles.
    for (std::int32_t row = 0; row < RV_GameSystem::Vehicle_data_base.count; ++row) {
        const auto& vehicle = RV_GameSystem::Vehicle_data_base.records[static_cast<std::size_t>(row)];
        bool armed = false;
        for (const int first :
             {RV_GameSystem::vehicle_slot::kFirstSetWeapons, RV_GameSystem::vehicle_slot::kSecondSetWeapons}) {
            for (int mount = 0; mount < RV_GameSystem::vehicle_slot::kMountCount; ++mount) {
                armed = armed || battle::valid_weapon_row(vehicle[static_cast<std::size_t>(first + mount)]);
            }
        }
        if (armed) {
            EXPECT_TRUE(built.contains(vehicle[RV_GameSystem::vehicle_slot::kId])) << vehicle.GetText(0, 25);
        }
    }
}

} // namespace
} // namespace battletest
