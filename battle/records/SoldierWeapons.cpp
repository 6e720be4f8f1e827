#include "battle/records/BattleTables.h"
#include "battle/records/CombatLink.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "gamedata/TypeTables.h"

namespace battle {
namespace {

constexpr int kWeaponNameChars = 25;
constexpr Side kAxis = 1;
constexpr std::int32_t kAxisRifleId = 12000;
constexpr std::int32_t kAxisGrenadeId = 12001;
constexpr std::int32_t kReloadAction = 16;
constexpr std::int32_t kIdleAction = 1;
// Soldiers of this model set load without the reload animation.
constexpr std::int32_t kNoReloadModelSet = 9;

// The first row with the weapon id, or `fallback` when none has it.
std::int32_t row_with_id(std::int32_t id, std::int32_t fallback) {
    for (std::int32_t row = 0; row < RV_GameSystem::Weapon_data_base.count; ++row) {
        if (weapon_value(row, weapon_column::kId) == id) {
            return row;
        }
    }
    return fallback;
}

std::int32_t rounds_per_stock_unit(std::int32_t row) {
    return weapon_value(row, weapon_column::kRoundsPerStockUnit);
}

bool valid_kind(std::int32_t kind) {
    return kind >= 0 && kind < kAmmunitionKinds;
}

} // namespace

std::string weapon_name(std::int32_t row) {
    if (!valid_weapon_row(row)) {
        return {};
    }
    return RV_GameSystem::Weapon_data_base.records[static_cast<std::size_t>(row)].GetText(0, kWeaponNameChars);
}

std::int32_t soldier::slot_in_use(std::int32_t unsetFallback) const {
    if (forced_slot >= 0) {
        return forced_slot;
    }
    if (riding != 0) {
        return 0;
    }
    if (target.engaged != 0) {
        return target.slot;
    }
    if (preferred_slot >= 0) {
        return preferred_slot;
    }
    for (std::int32_t slot = 0; slot < kWeaponSlots; ++slot) {
        if (weapons[static_cast<std::size_t>(slot)] >= 0) {
            return slot;
        }
    }
    return unsetFallback;
}

std::int32_t soldier::kind_in_use() const {
    if (forced_kind >= 0) {
        return forced_kind;
    }
    return target.kind >= 0 ? target.kind : 0;
}

std::int32_t soldier::weapon_entry_of_slot(std::int32_t slot) const {
    std::int32_t row = combat().weapon_of_slot(*this, slot);
    if (identity.side == kAxis) {
        if (row == 1) {
            row = row_with_id(kAxisGrenadeId, row);
        } else if (row == 0) {
            row = row_with_id(kAxisRifleId, row);
        }
    }
    return valid_weapon_row(row) ? weapon_value(row, weapon_column::kEntry) : kNone;
}

std::string soldier::weapon_slot_name(std::int32_t slot) const {
    return weapon_name(combat().weapon_of_slot(*this, slot));
}

std::int32_t soldier::ammunition_of_slot(std::int32_t slot, std::int32_t ammunitionKind) const {
    if (slot == kBareHandsSlot) {
        return 1;
    }
    if (slot < 0 || slot > kThrownSlot || !valid_kind(ammunitionKind)) {
        return 0;
    }
    const std::int32_t stock = ammunition[static_cast<std::size_t>(slot)][static_cast<std::size_t>(ammunitionKind)];
    if (slot == kThrownSlot) {
        return stock;
    }
    const weapon_instance* instance = weapon_instance_at(weapons[static_cast<std::size_t>(slot)]);
    if (instance == nullptr) {
        return 0;
    }
    const std::int32_t loaded =
        instance->is_loaded() && instance->loaded_kind == ammunitionKind ? instance->loaded_rounds : 0;
    return stock * rounds_per_stock_unit(instance->weapon_row) + loaded;
}

bool soldier::has_smoke_ammunition() const {
    for (std::size_t slot = 0; slot <= kThrownSlot; ++slot) {
        if (ammunition[slot][kSmokeKind] > 0) {
            return true;
        }
    }
    return false;
}

std::int32_t soldier::use_ammunition(weapon_instance* instance) {
    const std::int32_t slot = slot_in_use(0);
    if (slot == kBareHandsSlot) {
        return 1;
    }
    if (slot == kThrownSlot) {
        const std::int32_t itemKind = kind_in_use();
        if (!valid_kind(itemKind)) {
            return 0;
        }
        std::int32_t& items = ammunition[kThrownSlot][static_cast<std::size_t>(itemKind)];
        // An empty stock stays empty rather than owing items.
        if (items > 0) {
            --items;
        }
        return items;
    }
    if (instance == nullptr || slot < 0 || slot > kThrownSlot) {
        return 1;
    }
    auto& stock = ammunition[static_cast<std::size_t>(slot)];
    const std::int32_t perUnit = rounds_per_stock_unit(instance->weapon_row);
    instance->loaded_rounds -= weapon_value(instance->weapon_row, weapon_column::kRoundsPerShot);
    if (instance->loaded_rounds < 1) {
        if (instance->next_kind != instance->loaded_kind && valid_kind(instance->next_kind) &&
            stock[static_cast<std::size_t>(instance->next_kind)] > 0) {
            instance->previous_kind = instance->loaded_kind;
            instance->loaded_kind = instance->next_kind;
            forced_kind = instance->loaded_kind;
            if (target.engaged != 0) {
                target.kind = instance->loaded_kind;
            }
        }
        if (valid_kind(instance->loaded_kind) && stock[static_cast<std::size_t>(instance->loaded_kind)] > 0) {
            if (riding == 0 && model_set != kNoReloadModelSet) {
                queue_action(kReloadAction, kNone, 0, 0);
            }
            instance->loaded_rounds = perUnit;
            --stock[static_cast<std::size_t>(instance->loaded_kind)];
            team_record* record = team_record_at(instance->team_record);
            if (riding != 0 && slot == 0 && record != nullptr) {
                combat().use_team_record_ammunition(*record, 1, instance->loaded_kind, instance->set, instance->mount);
            }
        } else {
            instance->loaded_rounds = 0;
            instance->loaded_kind = kNone;
            instance->flags &= static_cast<std::uint8_t>(~weapon_instance::kLoaded);
            instance->next_kind = kNone;
            queue_action(kIdleAction, kNone, 0, 0);
        }
    }
    const std::int32_t units =
        valid_kind(instance->loaded_kind) ? stock[static_cast<std::size_t>(instance->loaded_kind)] : 0;
    return instance->loaded_rounds + units * perUnit;
}

} // namespace battle
