#pragma once

#include "ai/MapCell.h"
#include "ai/MapRecords.h"

#include <cstdint>
#include <vector>

namespace RVI {

// The computer opponent's strategic grid: one cell per 4 x 4 square of the battlefield's cells. Cells are stored
// column-major, (c, r) at c x rows + r. Positions off the map are never refused: lookups clamp them to the nearest
// edge cell. A map without cells (before it is built) answers -1, null and empty lists.
class CMap {
public:
    static constexpr std::int32_t kDefaultSize = 10;

    CMap() = default;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    virtual ~CMap();

    virtual void Update() {}
    // The base map only takes the default size; it makes no cells.
    virtual bool Build();
    virtual void Reset();

    void SetDimensions(std::int32_t columnCount, std::int32_t rowCount);
    // The clamped position's index; -1 while there are no cells.
    std::int32_t GetCellIndex(std::int32_t column, std::int32_t row) const;
    // The cell at the clamped position, for writing; null while there are no cells.
    CMapCell* GetCell(std::int32_t column, std::int32_t row);
    const CMapCell* GetCell(std::int32_t column, std::int32_t row) const;
    // Every in-map position within r + 1 of (x, y) but itself: dx outer, dy inner, both ascending.
    std::vector<CellPosition> GetNeighbourPositions(std::int32_t x, std::int32_t y, std::int32_t r) const;
    std::vector<CMapCell> GetNeighbourCells(std::int32_t x, std::int32_t y, std::int32_t r = 0) const;

    // Between map cells and world units over the world's extent less 2 units; the grid's origin takes no part.
    void CellToWorld(float& x, float& z) const;
    MapPoint WorldToCell(float x, float z) const;
    // The world point of the map corner (column, row), on the ground.
    engine::Vector3 GroundCorner(std::int32_t column, std::int32_t row) const;
    // True when the point lay off the map; it is pulled onto the nearest edge cell.
    bool ClampPoint(MapPoint& point) const;

    void ResetCells();

    // Nothing calls these three. Directions: 0 row - 1, 1 row + 1, 2 column + 1, 3 column - 1.
    CMapCell NeighbourCell(const CMapCell& cell, std::int32_t direction) const;
    void PutCell(const CMapCell& cell);
    void SetCells(const std::vector<CMapCell>& list);

    std::int32_t GetColumns() const { return columns; }
    std::int32_t GetRows() const { return rows; }
    bool HasCells() const { return !cells.empty(); }

    std::int32_t columns = 0;
    std::int32_t rows = 0;
    bool updatesEnabled = false;
    std::vector<CMapCell> cells;
};

} // namespace RVI
