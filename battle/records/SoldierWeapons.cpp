/*
 * Answers which weapon a soldier uses, from which slot, and how much ammunition is left for it.
 * Slots 0 to 2 lead through his weapon instances to a row of the weapon table, while the thrown
 * and bare hands slots have fixed rows and need no instance. A slot outside these, or one without
 * an instance, gives kNone as its row.
 */
#include "battle/records/BattleTables.h"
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

// The first row with the weapon id, or `fallback` when none has it.
std::int32_t row_with_id(std::int32_t id, std::int32_t fallback) {
    for (std::int32_t row = 0; row < RV_GameSystem::Weapon_data_base.count; ++row) {
        if (weapon_value(row, weapon_column::kId) == id) {
            return row;
        }
    }
    return fallback;
}

} // namespace

std::int32_t rounds_per_stock_unit(std::int32_t row) {
    return weapon_value(row, weapon_column::kRoundsPerStockUnit);
}

std::string weapon_name(std::int32_t row) {
    if (!valid_weapon_row(row)) {
        return {};
    }
    return RV_GameSystem::Weapon_data_base.records[static_cast<std::size_t>(row)].GetText(0, kWeaponNameChars);
}

std::int32_t weapon_of_slot(const soldier& member, std::int32_t slot) {
    if (slot == kThrownSlot) {
        return kGrenadeRow;
    }
    if (slot == kBareHandsSlot) {
        return kCloseCombatRow;
    }
    if (slot < 0 || slot > 2) {
        return kNone;
    }
    const weapon_instance* instance = weapon_instance_at(member.weapons[static_cast<std::size_t>(slot)]);
    return instance != nullptr ? instance->weapon_row : kNone;
}

// The first rule that applies wins: the forced slot, slot 0 while riding, the target's slot while
// engaged, the preferred slot, then the lowest slot holding a weapon. A preferred slot 1 is
// therefore ignored while he is engaged with slot 0.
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
    // Unlike the slot, the kind counts without an engaged target. TargetRecord::Clear leaves it in
    // place, so the last kind stays in use after the target is dropped.
    return target.kind >= 0 ? target.kind : 0;
}

std::int32_t soldier::weapon_entry_of_slot(std::int32_t slot) const {
    std::int32_t row = weapon_of_slot(*this, slot);
    // This side has its own table rows for the weapons of rows 0 and 1. If the table lacks the id,
    // the common row is kept. weapon_slot_name does not make this exchange.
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
    return weapon_name(weapon_of_slot(*this, slot));
}

std::int32_t soldier::ammunition_of_slot(std::int32_t slot, std::int32_t ammunitionKind) const {
    // Bare hands never run out, whatever kind is asked for.
    if (slot == kBareHandsSlot) {
        return 1;
    }
    if (slot < 0 || slot > kThrownSlot || !valid_ammunition_kind(ammunitionKind)) {
        return 0;
    }
    const std::int32_t stock = ammunition[static_cast<std::size_t>(slot)][static_cast<std::size_t>(ammunitionKind)];
    // Thrown weapons are counted singly, with no instance and no rounds per unit.
    if (slot == kThrownSlot) {
        return stock;
    }
    const weapon_instance* instance = weapon_instance_at(weapons[static_cast<std::size_t>(slot)]);
    if (instance == nullptr) {
        return 0;
    }
    const std::int32_t loaded =
        instance->is_loaded() && instance->loaded_kind == ammunitionKind ? instance->loaded_rounds : 0;
    // Stock is held in units, the loaded part in rounds: 3 units of 5 rounds with 2 loaded make
    // 17. Loaded rounds of another kind add nothing.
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

} // namespace battle
