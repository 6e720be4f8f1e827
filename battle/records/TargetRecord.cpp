/*
 * Drops a soldier's current target and feeds the record's fields to the state hash.
 */
#include "battle/records/TargetRecord.h"

#include "util/StateHash.h"

namespace battle {

void TargetRecord::Clear() {
    // Saved before the id is wiped below; a second Clear in a row makes this kNone too.
    previous_target = target_soldier;
    target_soldier = kNone;
    target_vehicle = kNone;
    target_team = kNone;
    target_group = kNone;
    target_side = kNone;
    target_cell_x = kNone;
    target_cell_z = kNone;
    // Slot and kind keep their values: slot_in_use reads the slot only while engaged is set.
    engaged = 0;
}

void TargetRecord::AddToStateHash(QN_Util::StateHasher& hasher) const {
    for (const std::int32_t value :
         {slot, kind, weapon_class, indirect, target_soldier, target_vehicle, target_team, target_group, target_side,
          previous_target, target_cell_x, target_cell_z, burst_shots, distance, heading_degrees}) {
        hasher.AddInt32(value);
    }
    hasher.AddFloat(heading);
    hasher.AddInt32(target_concealment);
    hasher.AddInt32(target_protection);
    hasher.AddInt32(penetration);
    hasher.AddUInt32(engaged);
}

} // namespace battle
