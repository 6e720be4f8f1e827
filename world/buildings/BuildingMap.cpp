/*
 * Writes each building's number into byte 1 of the terrain cells it stands on, which is how a cell
 * later leads back to its building. For each slot a seed cell is found, its old byte is kept and
 * the connected area is filled. Buildings must be placed first, since the seed search uses their
 * position and radius.
 */
#include "world/buildings/Building.h"
#include "world/buildings/BuildingElements.h"
#include "world/buildings/Buildings.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <utility>
#include <vector>

namespace {

// Fences and the like: building cells that part one building's area from the next.
constexpr std::uint8_t kFillStop = 29;

bool Fillable(const TerrainLogicGrid& grid, std::int32_t column, std::int32_t row) {
    const TerrainCell* cell = grid.GetCell(column, row);
    return cell != nullptr && IsBuildingElement(cell->bytes[0]) && cell->bytes[0] != kFillStop;
}

} // namespace

void LinkBuildingsToMap() {
    const TerrainLogicGrid* grid = EnvironmentTerrainLogic;
    if (grid == nullptr || grid->Columns() <= 0) {
        return;
    }
    for (std::int32_t i = 0; i < TheBuildings.count; ++i) {
        Building* building = BuildingAt(i);
        if (building == nullptr) {
            continue;
        }
        const std::int32_t seed = building->SeedCell();
        if (seed < 0) {
            continue;
        }
        // Read before the fill overwrites it; the fill compares against this old byte.
        building->mapByte = TerrainCellOf(seed)->bytes[1];
        // An index splits into column and row by the column count: with 64 columns, 130 is column
        // 2, row 2.
        FillBuildingArea(seed / grid->Columns(), seed % grid->Columns(), i + 1, building->mapByte);
        building->mapNumber = i + 1;
    }
}

// Row spans waiting to be filled stand on a list of their own, not on the call stack: a large area of building
// cells would otherwise nest a call for every span.
void FillBuildingArea(std::int32_t column, std::int32_t row, std::int32_t number, std::int32_t mapByte) {
    const TerrainLogicGrid* grid = EnvironmentTerrainLogic;
    if (grid == nullptr) {
        return;
    }
    const auto byte = static_cast<std::uint8_t>(number);
    std::vector<std::pair<std::int32_t, std::int32_t>> pending{{column, row}};
    bool seed = true;
    while (!pending.empty()) {
        const auto [c, r] = pending.back();
        pending.pop_back();
        // Only the first span is exempt from this stop.
        if (!seed && number == mapByte) {
            continue;
        }
        seed = false;
        std::int32_t left = c;
        // The start cell itself is not tested, so callers must pass one inside the grid.
        while (Fillable(*grid, left - 1, r)) {
            --left;
        }
        std::int32_t right = c;
        while (Fillable(*grid, right + 1, r)) {
            ++right;
        }
        for (std::int32_t i = left; i <= right; ++i) {
            EnvironmentTerrainLogic->GetCell(i, r)->bytes[1] = byte;
        }
        for (std::int32_t i = left; i <= right; ++i) {
            for (const std::int32_t next : {r - 1, r + 1}) {
                if (next >= 0 && next < grid->Rows() && Fillable(*grid, i, next) &&
                    grid->GetCell(i, next)->bytes[1] != byte) {
                    pending.emplace_back(i, next);
                }
            }
        }
    }
}
