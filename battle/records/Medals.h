#pragma once

#include "util/StateHash.h"

#include <array>
#include <cstdint>

namespace battle {

// Kinds 0-4 are the awards, 0 the highest; kind 5 the wound medal every lost infantryman gets.
constexpr int kAwardKinds = 5;
constexpr std::int32_t kWoundMedal = 5;
constexpr int kMedalRows = 7;
constexpr int kMedalSides = 4;
constexpr int kMedalLogEntries = 8;

// The fit infantry (divided by the result divisor) a side needs for each row of the medal table.
inline constexpr std::array<std::int32_t, kMedalRows> medal_thresholds{50, 30, 20, 10, 5, 1, -999};

struct MedalRow {
    std::array<std::int32_t, kAwardKinds> stock;
    // The sum of the stock: no side hands out more.
    std::int32_t limit;
};

inline constexpr std::array<MedalRow, kMedalRows> medal_table{{
    {{1, 1, 1, 2, 3}, 8},
    {{0, 1, 1, 2, 3}, 7},
    {{0, 0, 1, 1, 2}, 4},
    {{0, 0, 0, 1, 2}, 3},
    {{0, 0, 0, 0, 2}, 2},
    {{0, 0, 0, 0, 1}, 1},
    {{0, 0, 0, 0, 0}, 0},
}};

// The medals the players hand out themselves on the debriefing, kept per side: with two human players, each one's
// stock, limit, count and log are his own, so that one player's reset leaves the other's medals as they are.
struct MedalState {
    MedalState();

    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::array<std::array<std::int32_t, kAwardKinds>, kMedalSides> medal_stock{};
    // Entry k of a side is its k-th assignment; -1 an empty entry.
    std::array<std::array<std::int32_t, kMedalLogEntries>, kMedalSides> medal_log_soldiers{};
    std::array<std::array<std::int32_t, kMedalLogEntries>, kMedalSides> medal_log_kinds{};
    std::array<std::int32_t, kMedalSides> medal_row{};
    std::array<std::int32_t, kMedalSides> medal_limit{};
    std::array<std::int32_t, kMedalSides> medals_awarded{};
};

// Lives as long as the program; the screens and the network's medal events reach it through the battle state.
inline MedalState medal_state;

// The result divisor of a side's battle result level.
std::int32_t medal_result_divisor(std::int32_t result);
// The first row whose threshold the fit infantry reach once divided by the result's divisor.
std::int32_t medal_row_for(std::int32_t fitInfantry, std::int32_t result);

} // namespace battle
