#pragma once

#include "util/Installed.h"

#include <cstdint>
#include <vector>

// Combat's draws from the C library generator, counted as every other draw of it is (RandomDraws.h): the general
// tally for set-up, movement and choice, the fire tally for fire resolution.
namespace combat {

enum class DrawTally : std::uint8_t { General, Fire };

struct CombatDraw {
    DrawTally tally;
    std::int32_t value;
};

// Takes down every draw while installed, so that a test can hold the order of draws against the rules.
struct DrawLog {
    std::vector<CombatDraw> draws;
};

inline QN_Util::Installed<DrawLog> drawLog;

std::int32_t general_draw();
std::int32_t fire_draw();

} // namespace combat
