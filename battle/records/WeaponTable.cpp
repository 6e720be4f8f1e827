/*
 * Reads single values from the weapon table and derives ranges, damage and weapon class from them.
 * The derived queries all go through weapon_value, so a row outside the table yields 0 or false
 * there instead of a bad read.
 */
#include "battle/records/WeaponTable.h"

#include "battle/records/BattleLimits.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"

#include <algorithm>

namespace battle {

bool valid_weapon_row(std::int32_t row) {
    return row >= 0 && row < RV_GameSystem::Weapon_data_base.count;
}

std::string weapon_table_fault() {
    // Rows run without gaps from 0, so finding row 4 proves rows 0 and 1 too.
    if (!valid_weapon_row(kWreckShotRow)) {
        return "The weapon table needs rows 0 (close combat), 1 (grenade) and 4 (wreck explosion); it holds " +
               std::to_string(RV_GameSystem::Weapon_data_base.count) + ".";
    }
    if (RV_GameSystem::FindWeaponIndex(kMineShotId) < 0) {
        return "The weapon table has no weapon of id " + std::to_string(kMineShotId) + " (the mine's shot).";
    }
    return {};
}

// Only the row is checked; the caller must pass a column that exists.
std::int32_t weapon_value(std::int32_t row, int column) {
    if (!valid_weapon_row(row)) {
        return 0;
    }
    return RV_GameSystem::Weapon_data_base.records[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::int32_t weapon_smoke_range(std::int32_t row) {
    return weapon_value(row, weapon_column::kFirstMaximumRange + kSmokeKind);
}

// Takes the largest of five neighbouring columns, 45 to 49, one for each ammunition kind.
std::int32_t weapon_top_damage(std::int32_t row) {
    std::int32_t top = weapon_value(row, weapon_column::kFirstDamage);
    for (int kind = 1; kind < kAmmunitionKinds; ++kind) {
        top = std::max(top, weapon_value(row, weapon_column::kFirstDamage + kind));
    }
    return top;
}

std::int32_t weapon_maximum_range(std::int32_t row) {
    std::int32_t top = weapon_value(row, weapon_column::kFirstMaximumRange);
    for (int kind = 1; kind < kAmmunitionKinds; ++kind) {
        top = std::max(top, weapon_value(row, weapon_column::kFirstMaximumRange + kind));
    }
    return top;
}

// A row outside the table reads as type 0, which is neither support type, so the answer is false.
bool weapon_is_support(std::int32_t row) {
    const std::int32_t type = weapon_value(row, weapon_column::kWeaponType);
    return type == kFirstSupportType || type == kSecondSupportType;
}

} // namespace battle
