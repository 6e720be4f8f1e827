/*
 * Clears a weapon instance for reuse in a table slot and hashes its fields.
 */
#include "battle/records/WeaponInstance.h"

#include "util/StateHash.h"

namespace battle {

void weapon_instance::reset(WeaponInstanceIndex slot) {
    // Saved before the whole record is overwritten, whose default flags are 0x10. Flags of 0x2C
    // come back as 0x20: the owner's bit stays, loaded and out of use go.
    const std::uint8_t ownerBits = flags & kOwnerBits;
    *this = weapon_instance();
    index = slot;
    flags = ownerBits;
}

void weapon_instance::AddToStateHash(QN_Util::StateHasher& hasher) const {
    for (const std::int32_t value : {index, weapon_row, owner_soldier, owner_team, id, team_record, mount, set, tag,
                                     loaded_kind, previous_kind, next_kind, loaded_rounds, stock_estimate}) {
        hasher.AddInt32(value);
    }
    hasher.AddUInt32(flags);
    hasher.AddUInt32(low_mark);
    hasher.AddUInt32(out_mark);
}

} // namespace battle
