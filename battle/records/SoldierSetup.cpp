/*
 * Works out how much ammunition a soldier is issued and makes the weapon instances that draw on
 * it. A side's supply status gives a per mille factor, two draws shift it, and the result scales
 * the database amount. A new instance loads itself from the soldier's stock for its slot, so that
 * stock has to be filled before the instance is made.
 */
#include "battle/records/SoldierSetup.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "util/DebugLog.h"

#include <algorithm>

namespace battle {
namespace {

constexpr int kCarriedSlots = 3;
constexpr std::int32_t kPerMille = 1000;
constexpr std::int32_t kSupplySpread = 200;
constexpr std::array<std::int32_t, 4> kSupplyFactors{1000, 900, 600, 0};
constexpr std::int32_t kOtherSideSupplyFactor = 900;

std::size_t at(std::int32_t index) {
    return static_cast<std::size_t>(index);
}

} // namespace

std::int32_t supply_factor(std::int32_t supplyStatus) {
    return supplyStatus >= 0 && supplyStatus < std::ssize(kSupplyFactors) ? kSupplyFactors[at(supplyStatus)]
                                                                          : kOtherSideSupplyFactor;
}

std::int32_t issued_ammunition(std::int32_t databaseAmount, std::int32_t supplyFactor, std::int32_t firstDraw,
                               std::int32_t secondDraw) {
    // With factor 900 and draws 350 and 120 the share is 120 + 900 - 150 = 870. It is 64 bits wide
    // so that the product below cannot overflow.
    const std::int64_t share = secondDraw % kSupplySpread + supplyFactor - firstDraw % kSupplySpread;
    // Adding half of 1000 rounds to the nearest unit: 10 at share 870 gives 9200 / 1000 = 9.
    const std::int64_t amount = (databaseAmount * share + kPerMille / 2) / kPerMille;
    // A side without supply could be issued less than nothing: it goes in with none.
    return static_cast<std::int32_t>(std::max<std::int64_t>(amount, 0));
}

WeaponInstanceIndex soldier::new_weapon_instance(std::int32_t weaponRow, std::int32_t slot, Side /*side*/,
                                                 std::int32_t firstId, std::int32_t secondId, std::int32_t thirdId) {
    if (slot < 0 || slot >= kCarriedSlots) {
        return kNone;
    }
    const WeaponInstanceIndex index = object_maker().new_weapon_instance();
    weapon_instance* instance = weapon_instance_at(index);
    if (instance == nullptr) {
        QN_Util::DebugLog(QN_Util::String("A soldier's weapon could not be made: no weapon instance was free."));
        return kNone;
    }
    instance->reset(index);
    instance->weapon_row = weaponRow;
    instance->owner_soldier = identity.soldier_index;
    instance->owner_team = identity.team_index;
    instance->id = firstId;
    instance->team_record = secondId;
    instance->mount = thirdId;
    instance->set = slot;
    instance->flags =
        static_cast<std::uint8_t>((instance->flags & ~weapon_instance::kLoaded) | weapon_instance::kMounted);
    instance->loaded_kind = kNone;
    instance->previous_kind = kNone;
    auto& stock = ammunition[at(slot)];
    // The lowest kind in stock is loaded at the cost of one stock unit. Without any stock the
    // instance stays unloaded and its kinds stay kNone.
    for (std::int32_t kind = 0; kind < kAmmunitionKinds; ++kind) {
        if (stock[at(kind)] > 0) {
            --stock[at(kind)];
            instance->loaded_kind = kind;
            instance->flags |= weapon_instance::kLoaded;
            instance->previous_kind = kind;
            instance->next_kind = kind;
            break;
        }
    }
    // Set even when nothing was loaded, so readers test the loaded flag first, as
    // ammunition_of_slot does.
    instance->loaded_rounds = weapon_value(weaponRow, weapon_column::kRoundsPerStockUnit);
    // Smoke (kind 3) is not counted towards running low.
    const std::int64_t counted = std::int64_t{stock[0]} + stock[1] + stock[2] + stock[4];
    // The unit just loaded is already gone from the stock. Counts of 3, 4, 0 and 2 give 9 / 4 = 2.
    instance->stock_estimate = static_cast<std::int32_t>(counted / 4);
    return index;
}

} // namespace battle
