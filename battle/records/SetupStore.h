#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace battle {

// What the battle driver keeps of one battle's set-up for the custom-battle image: unit slots, group slots and
// placement entries. Only that image reads or writes them.
struct SetupRecord {
    static constexpr int kUnitEntries = 280;
    static constexpr int kUnitEntryBytes = 212;
    static constexpr int kGroupEntries = 24;
    static constexpr int kGroupEntryBytes = 88;
    static constexpr int kPlacementEntries = 280;
    static constexpr int kPlacementEntryBytes = 320;

    SetupRecord();

    std::vector<std::array<std::uint8_t, kUnitEntryBytes>> units;
    std::vector<std::array<std::uint8_t, kGroupEntryBytes>> groups;
    std::vector<std::array<std::uint8_t, kPlacementEntryBytes>> placements;
};

// The object the battle driver works on, alive for the whole run: two banks of set-up records, and the two values
// the "default.ext" step leaves for the fire code and the unit models.
struct SetupStore {
    static constexpr int kRecords = 16;

    std::array<SetupRecord, kRecords> first_records;
    std::array<SetupRecord, kRecords> second_records;
    // The options' firing setting less 6; the hit chances add it.
    float firing_modifier = 0.0f;
    std::uint8_t default_file_loaded = 0;
};

inline SetupStore setup_store;

} // namespace battle
