#pragma once

#include "gamedata/ColumnRun.h"
#include "gamedata/SlotRecord.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace RV_GameSystem {

constexpr int kElementCapacity = 500;

namespace element_slot {
constexpr int kFlags = 34;
constexpr int kFloat = 40;
// Columns 52-59 fill slots 41-48: the cover search's values, kept clear of the name in slots 0-6.
constexpr int kCoverSearch = 41;
constexpr int kCoverSearchValues = 8;
} // namespace element_slot

// The map elements the battle grid keys its cells by, in file order.
using ElementRecord = SlotRecord<49>;

struct ElementDataBase {
    static constexpr int kCapacity = kElementCapacity;
    std::int32_t count = 0;
    std::array<ElementRecord, kElementCapacity> records{};
};

inline ElementDataBase elements_data_base;

std::span<const ColumnRun> ElementColumns();

// Reads the data folder's element file into the table from its first record on; stops at the capacity (noted
// once). False when the file cannot be opened. A version other than 0 is shown, and the records still load.
bool LoadElementDatabase(std::string_view fileName);

} // namespace RV_GameSystem
