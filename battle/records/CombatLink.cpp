/*
 * Holds the answers that the base CombatLink works out from the records themselves, for use while
 * no other link is installed. combat picks the link on each call, and the virtual methods then
 * give either the installed behaviour or these plain rules.
 */
#include "battle/records/CombatLink.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"

namespace battle {

CombatLink& combat() {
    return QN_Util::InstalledOrBase(combatLink);
}

std::int32_t CombatLink::assign_crew(team_record& record) {
    constexpr std::int32_t kOutOfTheFight = -255;
    return record.out_of_the_fight() ? kOutOfTheFight : 1;
}

std::int32_t CombatLink::use_team_record_ammunition(team_record& record, std::int32_t amount, std::int32_t kind,
                                                    std::int32_t list, std::int32_t mount) {
    // All three indices are checked before they are combined into a column of record.vehicle.
    if (list < 0 || list >= team_record::kSlotLists || mount < 0 || mount >= team_record::kMounts || kind < 0 ||
        kind >= kAmmunitionKinds) {
        return 0;
    }
    (void)amount;
    return record.vehicle[static_cast<std::size_t>(team_record::mount_stock_column(list, mount, kind))];
}

std::int32_t CombatLink::weapon_of_slot(const soldier& member, std::int32_t slot) {
    if (slot == kThrownSlot) {
        return kGrenadeRow;
    }
    if (slot == kBareHandsSlot) {
        return kCloseCombatRow;
    }
    // Slots 3 and 4 have returned by now, so only 0 to 2 may index weapons. For example, slot 1
    // holding the index of an instance with weapon_row 12 gives 12.
    if (slot < 0 || slot > 2) {
        return kNone;
    }
    const weapon_instance* instance = weapon_instance_at(member.weapons[static_cast<std::size_t>(slot)]);
    return instance != nullptr ? instance->weapon_row : kNone;
}

} // namespace battle
