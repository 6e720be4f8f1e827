/*
 * Keeps a 4 by 4 table behind one range test shared by reading and writing.
 */
#include "battle/records/EnemySideTable.h"

namespace battle {
namespace {

bool Inside(std::int32_t value, std::int32_t size) {
    return value >= 0 && value < size;
}

} // namespace

bool EnemySideTable::Set(std::int32_t side, std::int32_t slot, std::int32_t value) {
    if (!Inside(side, kSides) || !Inside(slot, kSlots)) {
        return false;
    }
    table_[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)] = value;
    return true;
}

// A stored -1 reads the same as a position outside the table, so the answer alone does not tell
// them apart.
std::int32_t EnemySideTable::Get(std::int32_t side, std::int32_t slot) const {
    if (!Inside(side, kSides) || !Inside(slot, kSlots)) {
        return kNoEnemies;
    }
    return table_[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)];
}

} // namespace battle
