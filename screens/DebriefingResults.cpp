/*
 * Turns result levels and victory points into the campaign outcome, a picture name and the number
 * to show. It keeps no state, and a level is checked against 0-4 before it is used as an index.
 */
#include "screens/DebriefingResults.h"

#include <algorithm>
#include <array>

namespace screens::debriefing {
namespace {

constexpr std::int32_t kAllies = 0;
constexpr std::int32_t kAxis = 1;
constexpr std::array<const char*, kResultLevels> kLevelNames{"Major_Defeat", "Minor_Defeat", "Draw", "Minor_Victory",
                                                             "Major_Victory"};

bool IsLevel(std::int32_t level) {
    return level >= 0 && level < kResultLevels;
}

} // namespace

// Only the local side's own level counts; the two are not compared. Allied level 4 becomes 5 - 1 -
// 4 = 0 and level 1 becomes 3, while an Axis level is taken as it is.
Outcome OutcomeFor(std::int32_t localSide, std::int32_t alliedLevel, std::int32_t axisLevel) {
    if (localSide == kAllies) {
        // The outcome scale counts from the Allies' best result down.
        return IsLevel(alliedLevel) ? Outcome{true, true, kResultLevels - 1 - alliedLevel} : Outcome{true};
    }
    if (localSide == kAxis) {
        return IsLevel(axisLevel) ? Outcome{true, true, axisLevel} : Outcome{true};
    }
    return {};
}

// Side 1 at level 3 gives "Debriefing\Axis_Minor_Victory.bmp".
QN_Util::String ResultPicture(std::int32_t side, std::int32_t level) {
    if (!IsLevel(level) || (side != kAllies && side != kAxis)) {
        return QN_Util::String();
    }
    return QN_Util::String(side == kAllies ? "Debriefing\\Allied_" : "Debriefing\\Axis_") +
           kLevelNames[static_cast<std::size_t>(level)] + ".bmp";
}

// Only the top is limited: 12000 shows as 9999, and a negative number passes unchanged.
std::int32_t ShownPoints(std::int32_t points) {
    return std::min(points, kMostShownPoints);
}

} // namespace screens::debriefing
