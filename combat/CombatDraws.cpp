/*
 * Each draw takes one value from its own counted generator, and logged returns it unchanged, so an
 * installed log does not disturb the sequence.
 */
#include "combat/CombatDraws.h"

#include "util/RandomDraws.h"

namespace combat {
namespace {

std::int32_t logged(DrawTally tally, std::int32_t value) {
    if (DrawLog* log = drawLog.Get()) {
        log->draws.push_back({tally, value});
    }
    return value;
}

} // namespace

std::int32_t general_draw() {
    return logged(DrawTally::General, QN_Util::CountedCRand());
}

std::int32_t fire_draw() {
    return logged(DrawTally::Fire, QN_Util::CountedCRand2());
}

} // namespace combat
