#pragma once

#include "battle/records/BattleLimits.h"

#include <cstdint>

namespace battle {

// The unit row's slot of the ammunition issued for a slot 0-3 and kind: the full load that resupply fills up to.
constexpr int full_load_column(std::int32_t slot, std::int32_t kind) {
    constexpr int kFirstAmmunitionSlot = 21;
    return kFirstAmmunitionSlot + slot * kAmmunitionKinds + kind;
}

// Per mille of the database load a side of that supply status is issued: 1000, 900, 600 and 0 for statuses 0-3,
// 900 for any other.
std::int32_t supply_factor(std::int32_t supplyStatus);

// The amount issued for a database amount v of 1 or more with the draws r1 then r2; never below 0.
std::int32_t issued_ammunition(std::int32_t databaseAmount, std::int32_t supplyFactor, std::int32_t firstDraw,
                               std::int32_t secondDraw);

// The rating bonus of a group type's quality class 0-5; 0 outside.
std::int32_t quality_bonus(std::int32_t qualityClass);

} // namespace battle
