/*
 * Turns state numbers and grid indices into picture names and pixel corners. RankState packs a
 * nation and rank into one number and RankPicture unpacks it, so the two must keep the same
 * arithmetic. The position functions fill their grids row by row.
 */
#include "screens/InGamePanelLayout.h"

namespace screens::panel_layout {
namespace {

constexpr std::int32_t kGroupColumns = 5;
constexpr std::int32_t kGroupLeft = 7;
constexpr std::int32_t kGroupTop = 629;
constexpr std::int32_t kGroupColumnStep = 86;
constexpr std::int32_t kGroupRowStep = 34;
constexpr std::int32_t kSlotColumns = 4;
// Tabled because the columns are unevenly spaced: 109, 108 and 108 pixels apart.
constexpr std::array<std::int32_t, kSlotColumns> kSlotLefts{590, 699, 807, 915};
constexpr std::int32_t kSlotTop = 629;
constexpr std::int32_t kSlotRowStep = 46;
// Paratroops wear the insignia of nation 6.
constexpr std::int32_t kLastNation = 7;

} // namespace

QN_Util::String RankPicture(std::int32_t state) {
    if (state < 1 || state > kRankStates) {
        return {};
    }
    // State 20 gives 19 / 8 = 2 and 19 % 8 = 3: "Ranks\cn_ssgt.bmp".
    const auto nation = static_cast<std::size_t>((state - 1) / kRanks);
    const auto rank = static_cast<std::size_t>((state - 1) % kRanks);
    return QN_Util::String("Ranks\\") + kRankNationPrefixes[nation] + "_" + kRankNames[rank] + ".bmp";
}

std::int32_t RankState(std::int32_t nation, std::int32_t rank) {
    if (nation < 0 || nation > kLastNation || rank < 0 || rank >= kRanks) {
        return 0;
    }
    return kRanks * (nation == kLastNation ? kRankNations - 1 : nation) + rank + 1;
}

Point GroupEntryAt(std::int32_t entry) {
    // Entry 7 is column 2, row 1: x = 7 + 172 = 179, y = 629 + 34 = 663.
    return {kGroupLeft + kGroupColumnStep * (entry % kGroupColumns),
            kGroupTop + kGroupRowStep * (entry / kGroupColumns)};
}

Point SoldierSlotAt(std::int32_t slot) {
    return {kSlotLefts[static_cast<std::size_t>(slot % kSlotColumns)], kSlotTop + kSlotRowStep * (slot / kSlotColumns)};
}

} // namespace screens::panel_layout
