/*
 * Spends one shot from whatever the soldier is using and answers what he has left for it. Thrown
 * items come straight off his stock; a weapon first spends the rounds loaded in its instance and
 * takes one unit from his stock when they run out. A change of kind is carried into his forced
 * kind and, while he is engaged, his target's kind, so that these follow what is in the gun.
 */
#include "combat/SoldierAmmunition.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "combat/TeamRecordOps.h"

namespace combat {
namespace {

constexpr std::int32_t kReloadAction = 16;
// Soldiers of this model set load without the reload animation.
constexpr std::int32_t kNoReloadModelSet = 9;

} // namespace

std::int32_t use_ammunition(battle::soldier& member, battle::weapon_instance* instance) {
    const std::int32_t slot = member.slot_in_use(0);
    if (slot == battle::kBareHandsSlot) {
        return 1;
    }
    if (slot == battle::kThrownSlot) {
        const std::int32_t itemKind = member.kind_in_use();
        if (!battle::valid_ammunition_kind(itemKind)) {
            return 0;
        }
        std::int32_t& items = member.ammunition[battle::kThrownSlot][static_cast<std::size_t>(itemKind)];
        // An empty stock stays empty rather than owing items.
        if (items > 0) {
            --items;
        }
        return items;
    }
    // The slot must be checked before it indexes his stock below.
    if (instance == nullptr || slot < 0 || slot > battle::kThrownSlot) {
        return 1;
    }
    auto& stock = member.ammunition[static_cast<std::size_t>(slot)];
    const std::int32_t perUnit = battle::rounds_per_stock_unit(instance->weapon_row);
    // With 2 rounds loaded, 3 per shot and 30 per stock unit, the count falls to -1 and a full 30
    // replaces it: the shortfall is not carried over. A stock of 4 units drops to 3, and the
    // answer is 30 + 3 * 30 = 120.
    instance->loaded_rounds -= battle::weapon_value(instance->weapon_row, battle::weapon_column::kRoundsPerShot);
    if (instance->loaded_rounds < 1) {
        // A requested kind waits until the loaded rounds run out, and is taken only if he has some
        // in stock; otherwise the reload below tries the kind already loaded.
        if (instance->next_kind != instance->loaded_kind && battle::valid_ammunition_kind(instance->next_kind) &&
            stock[static_cast<std::size_t>(instance->next_kind)] > 0) {
            instance->previous_kind = instance->loaded_kind;
            instance->loaded_kind = instance->next_kind;
            member.forced_kind = instance->loaded_kind;
            if (member.target.engaged != 0) {
                member.target.kind = instance->loaded_kind;
            }
        }
        if (battle::valid_ammunition_kind(instance->loaded_kind) &&
            stock[static_cast<std::size_t>(instance->loaded_kind)] > 0) {
            if (member.riding == 0 && member.model_set != kNoReloadModelSet) {
                member.queue_action(kReloadAction, battle::kNone, 0, 0);
            }
            instance->loaded_rounds = perUnit;
            --stock[static_cast<std::size_t>(instance->loaded_kind)];
            battle::team_record* record = battle::team_record_at(instance->team_record);
            // A rider's slot 0 weapon draws on the vehicle's record in addition to the unit just
            // taken from his own stock, so the two counts go down together.
            if (member.riding != 0 && slot == 0 && record != nullptr) {
                use_ammunition(*record, 1, instance->loaded_kind, instance->set, instance->mount);
            }
        } else {
            // No kind he could load is in stock, so the instance is marked empty and the request
            // for another kind is dropped with it.
            instance->loaded_rounds = 0;
            instance->loaded_kind = battle::kNone;
            instance->flags &= static_cast<std::uint8_t>(~battle::weapon_instance::kLoaded);
            instance->next_kind = battle::kNone;
            member.queue_action(battle::unit_action::kIdle, battle::kNone, 0, 0);
        }
    }
    const std::int32_t units = battle::valid_ammunition_kind(instance->loaded_kind)
                                   ? stock[static_cast<std::size_t>(instance->loaded_kind)]
                                   : 0;
    return instance->loaded_rounds + units * perUnit;
}

} // namespace combat
