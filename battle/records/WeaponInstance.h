#pragma once

#include "battle/records/BattleLimits.h"

#include <cstdint>

namespace QN_Util {
class StateHasher;
}

namespace battle {

// One gun, rifle, grenade or vehicle mount of the battle: its weapon-table row and what it has loaded.
struct weapon_instance {
    static constexpr std::uint8_t kNotResupplied = 0x02;
    static constexpr std::uint8_t kOutOfUse = 0x04;
    static constexpr std::uint8_t kLoaded = 0x08;
    static constexpr std::uint8_t kMounted = 0x10;
    // The owner's bits, which a reset keeps.
    static constexpr std::uint8_t kOwnerBits = 0xF0;

    // Everything but the owner's flag bits back to "none"; `index` becomes the given slot.
    void reset(WeaponInstanceIndex slot);
    bool is_loaded() const { return (flags & kLoaded) != 0; }

    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    WeaponInstanceIndex index = kNone;
    std::int32_t weapon_row = kNone;
    // The carrier, or the vehicle object of the team record it is mounted on.
    SoldierIndex owner_soldier = kNone;
    std::int32_t owner_team = kNone;
    std::int32_t id = kNone;
    TeamRecordIndex team_record = kNone;
    std::int32_t mount = kNone;
    std::int32_t set = kNone;
    std::int32_t tag = kNone;
    std::uint8_t flags = kMounted;
    std::int32_t loaded_kind = kNone;
    std::int32_t previous_kind = kNone;
    // The kind to load at the next reload.
    std::int32_t next_kind = kNone;
    std::int32_t loaded_rounds = 0;
    // A mounted weapon's low-ammunition threshold: the mean of its mount's stock of kinds 0, 1, 2 and 4.
    std::int32_t stock_estimate = 0;
    std::uint8_t low_mark = 0;
    std::uint8_t out_mark = 0;
};

} // namespace battle
