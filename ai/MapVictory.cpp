/*
 * Scores a side from the victory locations stored in the map's cells. Points are the side's value
 * times a fixed factor, so both figures drop to 0 for the loser of a finished battle.
 */
#include "ai/MapManager.h"
#include "ai/OwnershipMap.h"
#include "battle/records/Scenario.h"

#include <algorithm>
#include <limits>

namespace RVI {
namespace {

// Location values come from battle files; a sum beyond the 32 bits stops at their limit rather than wrapping.
std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::int32_t COwnershipMap::GetVictoryValue(std::int32_t side) const {
    if (const battle::scenario* battle = battle::scenario_instance;
        battle != nullptr && battle->finished != 0 && battle->losing_side == side) {
        return 0;
    }
    std::int64_t value = 0;
    for (const CMapCell& cell : cells) {
        // Holding is not enough: a location reserved for the other side adds nothing, while one
        // marked nobody counts for whichever side holds it.
        if (cell.locationOwner == side && (cell.locationControl == side || cell.locationControl == CMapCell::kNobody)) {
            value += cell.locationValue;
        }
    }
    return Saturated(value);
}

std::int32_t COwnershipMap::GetVictoryPoints(std::int32_t side) const {
    // Widened before multiplying: a value of 50,000,000 gives 2,500,000,000 points, which is
    // returned as 2,147,483,647.
    return Saturated(std::int64_t{CMapManager::kPointsPerValue} * GetVictoryValue(side));
}

} // namespace RVI
