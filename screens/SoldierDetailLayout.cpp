/*
 * Turns cell, row, rank, rating and life values into rectangles, states and colours. It keeps no
 * state, so the gadget code and the drawing code get the same positions from the same numbers.
 * Bars are cut from a square block by a matching pair of rectangles.
 */
#include "screens/SoldierDetailLayout.h"

#include "screens/InGamePanelLayout.h"

namespace screens::roster_layout {
namespace {

constexpr std::array<std::int32_t, 4> kCellLefts{801, 842, 883, 924};
constexpr std::array<std::int32_t, 5> kCellTops{250, 285, 319, 353, 387};
constexpr std::int32_t kCellWidth = 38;
constexpr std::int32_t kCellHeight = 31;
constexpr std::int32_t kRowLeft = 214;
constexpr std::int32_t kRowTop = 253;
constexpr std::int32_t kRowStep = 31;
// Nationality 6 has no insignia; paratroops (7) wear the last block.
constexpr std::int32_t kNoNation = 6;
constexpr std::int32_t kParatroops = 7;

} // namespace

// Counts along the rows: cell 6 is column 2, row 1, giving 883, 285, 921, 316. The cell must be
// 0-19, as it indexes the tables.
QN_Util::BitmapRect CellRect(std::int32_t cell) {
    const std::int32_t left = kCellLefts[static_cast<std::size_t>(cell % 4)];
    const std::int32_t top = kCellTops[static_cast<std::size_t>(cell / 4)];
    return {left, top, left + kCellWidth, top + kCellHeight};
}

Point RowOrigin(std::int32_t row) {
    return {kRowLeft, kRowTop + kRowStep * row};
}

std::int32_t InsigniaState(std::int32_t nationality, std::int32_t rank) {
    // Values without an insignia are turned away before RankState sees them.
    if (nationality < 0 || nationality > kParatroops || nationality == kNoNation) {
        return 0;
    }
    return panel_layout::RankState(nationality, rank);
}

BarColour ColourOfChange(std::int32_t change) {
    if (change > 0) {
        return BarColour::Blue;
    }
    return change < 0 ? BarColour::Red : BarColour::Green;
}

std::int32_t LifeBarValue(std::int32_t lifeState) {
    switch (lifeState) {
        case 1:
            return kBarFull;
        case 2:
            return 499;
        case 3:
            return 249;
        default:
            return 0;
    }
}

BarColour LifeBarColour(std::int32_t lifeState) {
    return lifeState == 1 ? BarColour::Green : BarColour::Red;
}

// Multiplies before dividing, as value / 999 alone would be 0 below a full bar. For a bar from 3
// to 25 and value 499, 22 * 499 / 999 is 10, so the top moves to 15.
QN_Util::BitmapRect BarDestination(const QN_Util::BitmapRect& full, std::int32_t value) {
    const std::int32_t shown = (full.bottom - full.top) * value / kBarFull;
    return {full.left, full.bottom - shown, full.right, full.bottom};
}

QN_Util::BitmapRect BarSource(std::int32_t value) {
    return {0, kBlockSide - kBlockSide * value / kBarFull, kBlockSide, kBlockSide};
}

} // namespace screens::roster_layout
