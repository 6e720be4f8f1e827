#pragma once

#include "battle/records/BattleLimits.h"
#include "battle/records/Scenario.h"

#include "tests/gamedata/support/DataFolder.h"

#include <cstdint>

namespace battletest {

// Unit and vehicle ids of the default data set.
constexpr std::int32_t kRifleman = 1002;
constexpr std::int32_t kCrewman = 1006;
constexpr std::int32_t kSchuetze = 12002;
constexpr std::int32_t kSherman = 101;
constexpr std::int32_t kHalfTrack = 102;
constexpr std::int32_t kPanzer = 6101;
constexpr std::int32_t kPak = 6103;
// Group type ids.
constexpr std::int32_t kRifleSquad = 1;
constexpr std::int32_t kTankGroup = 5;
constexpr std::int32_t kGermanRifleSquad = 101;
constexpr std::int32_t kPanzerGroup = 105;

// A carried group of the type id with `members` soldiers chained, the first with own index `first`; the battle
// releases it with the carry-over chain.
battle::full_group* CarriedGroup(battle::GroupIndex index, battle::GroupTypeId typeId, int members,
                                 battle::SoldierIndex first);

// A test inside an install folder with the default data set loaded and an empty battle state, as a battle's creation
// makes it before its set-up (no grid, world or pool is touched); the battle state is freed at the end.
class LoadedBattleTest : public gamedatatest::DataFolderTest {
protected:
    LoadedBattleTest();
    ~LoadedBattleTest() override;

    // A fresh battle state in place of the last.
    static void RenewBattle();

    static battle::scenario& Battle() { return *battle::scenario_instance; }
    // Puts the soldier at the end of the group's chain of soldiers as a fit member of that group; answers him.
    static battle::SoldierIndex Join(battle::GroupIndex group, battle::SoldierIndex soldier);
};

} // namespace battletest
