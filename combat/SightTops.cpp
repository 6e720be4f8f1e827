/*
 * Works out the tops a sight line must pass above, with one short and one long square for each
 * anchor cell. build() sizes both tables and fills them for the whole grid; refresh() runs the
 * same fill() over a clipped area once its cell words have changed. fill() takes the long tops
 * from the short ones, so the short ones must be current first. While the tables are empty,
 * refresh() does nothing and fits() answers false.
 */
#include "combat/SightTops.h"

#include "combat/BattleGrid.h"
#include "combat/CellWord.h"
#include "combat/GridRules.h"

#include <algorithm>
#include <limits>

namespace combat {
namespace {

constexpr std::int32_t kNeverClear = std::numeric_limits<std::int32_t>::max();

// Smoke gives the largest value, which wins every maximum taken over the cell. A negative element
// value counts as 0, so it cannot pull the top below the ground; the sum is made in 64 bits and
// capped before it is narrowed.
std::int32_t CellTop(const battle_grid& grid, std::uint32_t word) {
    if (cell_word::Smoke(word) != 0) {
        return kNeverClear;
    }
    const std::int64_t element = grid.element_value(cell_word::Element(word), element_slot::kHeight);
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(cell_word::Height(word) + std::max<std::int64_t>(element, 0), kNeverClear));
}

} // namespace

void sight_tops::build(const battle_grid& grid) {
    clear();
    if (!grid.built()) {
        return;
    }
    table_ = grid.elements;
    const auto count = static_cast<std::size_t>(grid.cell_count);
    short_.assign(count, 0);
    long_.assign(count, 0);
    fill(grid, {0, grid.cols, 0, grid.rows});
}

void sight_tops::refresh(const battle_grid& grid, const CellArea& changed) {
    if (short_.empty() || !grid.built()) {
        return;
    }
    fill(grid, {std::max(0, changed.x0), std::min(grid.cols, changed.x1), std::max(0, changed.z0),
                std::min(grid.rows, changed.z1)});
}

void sight_tops::clear() {
    table_ = nullptr;
    short_.clear();
    short_.shrink_to_fit();
    long_.clear();
    long_.shrink_to_fit();
}

// The squares reaching into `changed`: the short ones from the cells, then the long ones, each
// the highest of the four by four short squares that tile it.
void sight_tops::fill(const battle_grid& grid, const CellArea& changed) {
    const std::int32_t cols = grid.cols;
    const std::int32_t rows = grid.rows;
    // A square reaches upwards from its anchor, so anchors up to kShort - 1 below the area also
    // hold changed cells. With only x = 100 changed (x0 100, x1 101), the anchors run from 93 to
    // 100.
    for (std::int32_t x = std::max(0, changed.x0 - kShort + 1); x < changed.x1; ++x) {
        for (std::int32_t z = std::max(0, changed.z0 - kShort + 1); z < changed.z1; ++z) {
            std::int32_t top = std::numeric_limits<std::int32_t>::min();
            for (std::int32_t i = x; i < std::min(cols, x + kShort); ++i) {
                for (std::int32_t j = z; j < std::min(rows, z + kShort); ++j) {
                    top = std::max(top, CellTop(grid, grid.word(grid.index_of(i, j))));
                }
            }
            short_[static_cast<std::size_t>(grid.index_of(x, z))] = top;
        }
    }
    // For the same change the long anchors run from 69 to 100. The short tops read here that touch
    // the area were renewed by the loop above.
    for (std::int32_t x = std::max(0, changed.x0 - kLong + 1); x < changed.x1; ++x) {
        for (std::int32_t z = std::max(0, changed.z0 - kLong + 1); z < changed.z1; ++z) {
            std::int32_t top = std::numeric_limits<std::int32_t>::min();
            for (std::int32_t i = x; i < std::min(cols, x + kLong); i += kShort) {
                for (std::int32_t j = z; j < std::min(rows, z + kLong); j += kShort) {
                    top = std::max(top, short_[static_cast<std::size_t>(grid.index_of(i, j))]);
                }
            }
            long_[static_cast<std::size_t>(grid.index_of(x, z))] = top;
        }
    }
}

} // namespace combat
