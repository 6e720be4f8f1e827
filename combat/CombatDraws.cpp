#include "combat/CombatDraws.h"

#include "platform/crt/CrtRandom.h"
#include "util/RandomDraws.h"

namespace combat {
namespace {

std::int32_t draw(DrawTally tally, std::int32_t& count) {
    ++count;
    const std::int32_t value = platform::crt::rand();
    if (DrawLog* log = drawLog.Get()) {
        log->draws.push_back({tally, value});
    }
    return value;
}

} // namespace

std::int32_t general_draw() {
    return draw(DrawTally::General, QN_Util::CRandDrawCount);
}

std::int32_t fire_draw() {
    return draw(DrawTally::Fire, QN_Util::CRandDrawCount2);
}

} // namespace combat
