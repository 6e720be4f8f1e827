#pragma once

#include "gamedata/ElementTable.h"

#include <cstdint>
#include <vector>

namespace combat {

class battle_grid;
struct CellArea;

// What a sight line must clear to cross a square of cells untouched: per square of kShort or kLong cells on a side,
// anchored at its lowest corner and clipped to the grid, the highest of its cells' ground plus element height, in
// eighths of a unit. A cell with smoke counts as never cleared. A line above a square's top over the whole square
// meets neither ground nor element there, so the walk adds only the weather across it.
class sight_tops {
public:
    static constexpr std::int32_t kShort = 8;
    static constexpr std::int32_t kLong = 32;

    // Every square from the grid's cells and element table.
    void build(const battle_grid& grid);
    // The squares holding any cell of `changed`, after those cells' words changed.
    void refresh(const battle_grid& grid, const CellArea& changed);
    void clear();

    // Valid for the grid's cells while built with the element table the grid now names (a grid lent another table
    // walks cell by cell); a table's records are taken as fixed while a grid uses it.
    // Inline: every sight walk asks.
    bool fits(const RV_GameSystem::ElementDataBase* table, std::int32_t cellCount) const {
        return !short_.empty() && table_ == table && short_.size() == static_cast<std::size_t>(cellCount);
    }
    std::int32_t short_top(std::int64_t index) const { return short_[static_cast<std::size_t>(index)]; }
    std::int32_t long_top(std::int64_t index) const { return long_[static_cast<std::size_t>(index)]; }

private:
    void fill(const battle_grid& grid, const CellArea& changed);

    const RV_GameSystem::ElementDataBase* table_ = nullptr;
    std::vector<std::int32_t> short_;
    std::vector<std::int32_t> long_;
};

} // namespace combat
