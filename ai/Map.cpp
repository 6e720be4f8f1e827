#include "ai/Map.h"

#include "combat/CombatGrids.h"
#include "world/terrain/SnapToGround.h"

#include <algorithm>

namespace RVI {
namespace {

// A map cell is 10 world units, so a map that matches the battle's grids spans what they span.
constexpr float kUnitsPerCell = 10.0f;
// The conversions keep the world's last 2 units off the map.
constexpr float kExtentMargin = 2.0f;

// The world's extent in x and z: the battle grid's while it exists, else what the map itself covers (the editor's
// map, sized from the map-size file, has no grid under it).
MapPoint WorldExtent(const CMap& map) {
    if (const combat::CombatGrids* grids = combat::battleGrids.Get(); grids != nullptr && grids->Exists()) {
        return {static_cast<float>(grids->cells.cols) * combat::grid_transform::kCellSize,
                static_cast<float>(grids->cells.rows) * combat::grid_transform::kCellSize};
    }
    return {static_cast<float>(map.columns) * kUnitsPerCell, static_cast<float>(map.rows) * kUnitsPerCell};
}

} // namespace

CMap::~CMap() = default;

bool CMap::Build() {
    columns = kDefaultSize;
    rows = kDefaultSize;
    return true;
}

void CMap::Reset() {
    cells.clear();
}

void CMap::SetDimensions(std::int32_t columnCount, std::int32_t rowCount) {
    columns = columnCount;
    rows = rowCount;
}

std::int32_t CMap::GetCellIndex(std::int32_t column, std::int32_t row) const {
    if (columns <= 0 || rows <= 0) {
        return -1;
    }
    const std::int64_t index =
        static_cast<std::int64_t>(std::clamp(column, 0, columns - 1)) * rows + std::clamp(row, 0, rows - 1);
    // The counts may have been set again since the cells were made.
    return index < static_cast<std::int64_t>(cells.size()) ? static_cast<std::int32_t>(index) : -1;
}

CMapCell* CMap::GetCell(std::int32_t column, std::int32_t row) {
    const std::int32_t index = GetCellIndex(column, row);
    return index < 0 ? nullptr : &cells[static_cast<std::size_t>(index)];
}

const CMapCell* CMap::GetCell(std::int32_t column, std::int32_t row) const {
    const std::int32_t index = GetCellIndex(column, row);
    return index < 0 ? nullptr : &cells[static_cast<std::size_t>(index)];
}

std::vector<CellPosition> CMap::GetNeighbourPositions(std::int32_t x, std::int32_t y, std::int32_t r) const {
    std::vector<CellPosition> positions;
    // Wide sums: battle files may place a control point at any 32-bit position.
    const std::int64_t reach = std::int64_t{r} + 1;
    for (std::int64_t dx = -reach; dx <= reach; ++dx) {
        for (std::int64_t dy = -reach; dy <= reach; ++dy) {
            const std::int64_t column = x + dx;
            const std::int64_t row = y + dy;
            if ((dx != 0 || dy != 0) && column >= 0 && column < columns && row >= 0 && row < rows) {
                positions.push_back({static_cast<std::int32_t>(column), static_cast<std::int32_t>(row)});
            }
        }
    }
    return positions;
}

std::vector<CMapCell> CMap::GetNeighbourCells(std::int32_t x, std::int32_t y, std::int32_t r) const {
    std::vector<CMapCell> neighbours;
    for (const CellPosition& position : GetNeighbourPositions(x, y, r)) {
        if (const CMapCell* cell = GetCell(position.column, position.row)) {
            neighbours.push_back(*cell);
        }
    }
    return neighbours;
}

void CMap::CellToWorld(float& x, float& z) const {
    // An unsized map has no cells to convert from: the point stays.
    if (columns <= 0 || rows <= 0) {
        return;
    }
    const MapPoint extent = WorldExtent(*this);
    x = (extent.x - kExtentMargin) * x / static_cast<float>(columns);
    z = (extent.z - kExtentMargin) * z / static_cast<float>(rows);
}

MapPoint CMap::WorldToCell(float x, float z) const {
    const MapPoint extent = WorldExtent(*this);
    // A world no wider than the margin has no cells to fall in but the first.
    const auto cell = [](std::int32_t count, float value, float span) {
        return span > 0.0f ? static_cast<float>(count) * value / span : 0.0f;
    };
    return {cell(columns, x, extent.x - kExtentMargin), cell(rows, z, extent.z - kExtentMargin)};
}

engine::Vector3 CMap::GroundCorner(std::int32_t column, std::int32_t row) const {
    float x = static_cast<float>(column);
    float z = static_cast<float>(row);
    CellToWorld(x, z);
    engine::Vector3 point{x, 0.0f, z};
    SnapToGround(point);
    return point;
}

bool CMap::ClampPoint(MapPoint& point) const {
    bool outside = false;
    const auto clamp = [&outside](float& value, std::int32_t count) {
        if (value < 0.0f) {
            value = 0.0f;
            outside = true;
        } else if (value >= static_cast<float>(count)) {
            value = static_cast<float>(count - 1);
            outside = true;
        }
    };
    clamp(point.x, columns);
    clamp(point.z, rows);
    return outside;
}

void CMap::ResetCells() {
    for (CMapCell& cell : cells) {
        cell.Reset();
    }
}

CMapCell CMap::NeighbourCell(const CMapCell& cell, std::int32_t direction) const {
    std::int32_t column = cell.GetColumn();
    std::int32_t row = cell.GetRow();
    switch (direction) {
        case 0:
            --row;
            break;
        case 1:
            ++row;
            break;
        case 2:
            ++column;
            break;
        case 3:
            --column;
            break;
        default:
            break;
    }
    const CMapCell* neighbour = GetCell(column, row);
    return neighbour != nullptr ? *neighbour : CMapCell{};
}

void CMap::PutCell(const CMapCell& cell) {
    if (CMapCell* target = GetCell(cell.GetColumn(), cell.GetRow())) {
        *target = cell;
    }
}

void CMap::SetCells(const std::vector<CMapCell>& list) {
    ResetCells();
    cells = list;
}

} // namespace RVI
