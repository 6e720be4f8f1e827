#pragma once

#include "engine/core/math/Vector.h"
#include "world/buildings/Building.h"
#include "world/file/WorldFileChunks.h"

#include <array>
#include <cstdint>
#include <memory>

struct TerrainCell;

namespace QN_Util {
class StateHasher;
}

// The battle map's buildings: 100 slots, a building's index is its slot. Filled by the world file's chunk 21, tied to
// the terrain-logic grid at battle set-up, emptied by FreeBuildings.
struct BuildingTable {
    static constexpr std::int32_t kSlots = 100;
    static constexpr std::int32_t kNone = -1;

    std::array<std::unique_ptr<Building>, kSlots> slots;
    std::int32_t count = 0;
    // The building under the mouse in order placement, for one visibility step.
    std::int32_t highlighted = kNone;
};

inline BuildingTable TheBuildings;

// Null for an index outside the table or an empty slot.
Building* BuildingAt(std::int32_t index);

// The buildings chunk: records past the table's 100 slots are read and passed over.
class BuildingsChunk : public WorldChunkOwner {
public:
    bool ReadPayload(WorldStream& stream, std::int32_t payloadEnd) override;
    void WritePayload(WorldStream& stream) override;
    std::int32_t PayloadSize() override;
};

// Gives every building its map number (slot + 1) by filling its area of building cells from a seed under it.
void LinkBuildingsToMap();
// The row-span fill of `number` over the connected building cells (type 29 stops it) from (column, row); a fill
// that does not start at the seed stops at once when `number` is `mapByte`, the seed's byte before linking.
void FillBuildingArea(std::int32_t column, std::int32_t row, std::int32_t number, std::int32_t mapByte);

// The terrain-logic cell of a battle-grid cell index: column = index / columns, row = index mod columns; null
// outside the grid.
const TerrainCell* TerrainCellOf(std::int32_t cell);
// The cell exists and its element type is a building element.
bool IsBuildingCell(const TerrainCell* cell);

// The first building whose map number is the cell's byte 1; -1 none.
std::int32_t FindBuilding(std::int32_t cell);
// -1 unless the cell is a building cell; else FindBuilding.
std::int32_t FindBuildingAtCell(std::int32_t cell);
// The battle-grid cell under a world point; -1 outside the grid.
std::int32_t BuildingCellAtPoint(const engine::Vector3& point);
std::int32_t BuildingIndexAtPoint(const engine::Vector3& point);
void HighlightBuildingAt(const engine::Vector3& point);
// Each update step of a loaded battle: which buildings are drawn open, and which of their walls and roofs show.
void UpdateBuildingVisibility();
// Damages the nearest building whose radius holds the point: a passed threshold advances its stage; otherwise a
// non-zero fire marker flags its cells.
void FindNearestBuilding(const engine::Vector3& point, float amount, std::int32_t marker);
void FreeBuildings();

// The count and every building's share, in slot order.
void AddBuildingsToStateHash(QN_Util::StateHasher& hasher);
