#pragma once

#include "battle/records/BattleLimits.h"

#include <cstdint>

namespace QN_Util {
class StateHasher;
}

namespace battle {

// What a soldier's weapon is aimed at and with what.
struct TargetRecord {
    // Before a new target is chosen: the target becomes the previous one, every target id is -1 and the
    // soldier no longer fires at the record.
    void Clear();

    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    // The weapon slot and ammunition kind in use.
    std::int32_t slot = kNone;
    std::int32_t kind = kNone;
    std::int32_t weapon_class = kNone;
    // 1 when the weapon needs no sight of the target.
    std::int32_t indirect = kNone;
    SoldierIndex target_soldier = kNone;
    // The target's team record when the target is a vehicle object.
    TeamRecordIndex target_vehicle = kNone;
    TeamIndex target_team = kNone;
    GroupIndex target_group = kNone;
    Side target_side = kNone;
    SoldierIndex previous_target = kNone;
    std::int32_t target_cell_x = kNone;
    std::int32_t target_cell_z = kNone;
    std::int32_t burst_shots = 0;
    std::int32_t distance = 0;
    std::int32_t heading_degrees = 0;
    float heading = 0.0f;
    std::int32_t target_concealment = 0;
    std::int32_t target_protection = 0;
    std::int32_t penetration = 0;
    // 1 while the soldier fires at this record.
    std::uint8_t engaged = 0;
};

} // namespace battle
