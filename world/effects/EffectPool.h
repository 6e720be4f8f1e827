#pragma once

#include <cstdint>
#include <span>

// The slot a new effect takes: the first record not live, in slot order, or slot 0 when every one is: a new effect
// never fails, at saturation it replaces the one in slot 0.
template <class Record>
std::int32_t FreeSlotOrFirst(std::span<const Record> records) {
    for (std::size_t slot = 0; slot < records.size(); ++slot) {
        if (!records[slot].active) {
            return static_cast<std::int32_t>(slot);
        }
    }
    return 0;
}
