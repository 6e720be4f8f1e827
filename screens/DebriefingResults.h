#pragma once

#include "util/String.h"

#include <cstdint>

// What the debriefing makes of the two sides' result levels (0 major defeat .. 4 major victory, each from its own
// side) and of the numbers it shows.
namespace screens::debriefing {

inline constexpr std::int32_t kResultLevels = 5;
inline constexpr std::int32_t kMostShownPoints = 9999;
inline constexpr std::int32_t kDrawOutcome = 2;

// The battle's outcome as the campaign and the victory texts count it, 0 an Allied major victory .. 4 an Axis one,
// seen from the local side: `level` is that outcome with `hasText` when the local side's result level is a level;
// otherwise no text and a draw. A local side that is neither side advances nothing.
struct Outcome {
    bool advances = false;
    bool hasText = false;
    std::int32_t level = kDrawOutcome;
};
Outcome OutcomeFor(std::int32_t localSide, std::int32_t alliedLevel, std::int32_t axisLevel);

// The result picture of a side (0 Allies, 1 Axis) at a result level; empty for a level outside 0-4.
QN_Util::String ResultPicture(std::int32_t side, std::int32_t level);

// Victory points as the boxes show them: at most four digits.
std::int32_t ShownPoints(std::int32_t points);

} // namespace screens::debriefing
