/*
 * Owns the building table's traffic: filling it from the world file, writing it back, emptying it,
 * and leading from a world point or grid cell to a building. A point becomes a cell index, the
 * index a terrain cell, and that cell's byte 1 is matched against the map numbers. Those matches
 * mean something only once LinkBuildingsToMap has run.
 */
#include "world/buildings/Buildings.h"

#include "util/StateHash.h"
#include "world/buildings/Building.h"
#include "world/buildings/BuildingElements.h"
#include "world/buildings/BuildingGrid.h"
#include "world/buildings/BuildingViewers.h"
#include "world/file/PlacementRecords.h"
#include "world/models/ClumpWrapper.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <vector>

Building* BuildingAt(std::int32_t index) {
    if (index < 0 || index >= BuildingTable::kSlots) {
        return nullptr;
    }
    return TheBuildings.slots[static_cast<std::size_t>(index)].get();
}

BuildingViewers& Viewers() {
    return QN_Util::InstalledOrBase(buildingViewers);
}

bool BuildingsChunk::ReadPayload(WorldStream& stream, std::int32_t payloadEnd) {
    std::int32_t read = 0;
    // The counter goes on past the last slot, so surplus records are still consumed and the stream
    // position stays right for what follows.
    const bool complete = ReadPlacementRecords(stream, payloadEnd, [&read](const PlacementRecord& record) {
        if (read < BuildingTable::kSlots) {
            auto building = std::make_unique<Building>(read);
            building->Place(record);
            TheBuildings.slots[static_cast<std::size_t>(read)] = std::move(building);
            TheBuildings.count = read + 1;
        }
        ++read;
    });
    return complete;
}

void BuildingsChunk::WritePayload(WorldStream& stream) {
    std::vector<PlacementRecord> records;
    for (std::int32_t i = 0; i < TheBuildings.count; ++i) {
        if (const Building* building = BuildingAt(i)) {
            PlacementRecord record;
            // The name is that of the present stage model, so a building saved at "d2" is placed
            // again at stage 2, with the damage InitDamageStages gives it.
            record.fileName = NameInFolder(building->model->ModelName(), kBuildingFolder);
            record.heading = building->heading;
            record.position = building->position;
            // Undoes the offsets of Place: a record height of 10 became floor height 10.56 and is
            // written as 10 again.
            record.position.y = building->floorHeight - 0.56f;
            records.push_back(record);
        }
    }
    WritePlacementRecords(stream, records);
}

std::int32_t BuildingsChunk::PayloadSize() {
    std::size_t count = 0;
    for (std::int32_t i = 0; i < TheBuildings.count; ++i) {
        // Must count the same slots WritePayload writes, or the announced size would not fit the
        // data.
        count += BuildingAt(i) != nullptr ? 1 : 0;
    }
    return PlacementRecordsSize(count);
}

void FreeBuildings() {
    // Goes over all slots, not just those below count; resetting one destroys its building.
    for (auto& slot : TheBuildings.slots) {
        slot.reset();
    }
    TheBuildings.count = 0;
    TheBuildings.highlighted = BuildingTable::kNone;
}

const TerrainCell* TerrainCellOf(std::int32_t cell) {
    const TerrainLogicGrid* grid = EnvironmentTerrainLogic;
    // The column count is checked because it divides below.
    if (grid == nullptr || grid->Columns() <= 0 || cell < 0) {
        return nullptr;
    }
    return grid->GetCell(cell / grid->Columns(), cell % grid->Columns());
}

bool IsBuildingCell(const TerrainCell* cell) {
    return cell != nullptr && IsBuildingElement(cell->bytes[0]);
}

std::int32_t FindBuilding(std::int32_t cell) {
    const TerrainCell* terrain = TerrainCellOf(cell);
    if (terrain == nullptr) {
        return BuildingTable::kNone;
    }
    for (std::int32_t i = 0; i < TheBuildings.count; ++i) {
        const Building* building = BuildingAt(i);
        // Linking sets the map number to slot + 1, so a cell with byte 5 belongs to slot 4.
        if (building != nullptr && building->mapNumber == terrain->bytes[1]) {
            return i;
        }
    }
    return BuildingTable::kNone;
}

std::int32_t FindBuildingAtCell(std::int32_t cell) {
    return IsBuildingCell(TerrainCellOf(cell)) ? FindBuilding(cell) : BuildingTable::kNone;
}

std::int32_t BuildingCellAtPoint(const engine::Vector3& point) {
    const TerrainLogicGrid* grid = EnvironmentTerrainLogic;
    if (grid == nullptr) {
        return -1;
    }
    const float column = (point.x - grid->Origin().x) * TerrainLogicGrid::kCellsPerUnit;
    const float row = TerrainLogicGrid::kCellsPerUnit * (point.z - grid->Origin().z);
    // The negated range test also turns away NaN coordinates. Past it both values are at least 0,
    // so the casts round down.
    if (!(column >= 0.0f && column < static_cast<float>(grid->Columns()) && row >= 0.0f &&
          row < static_cast<float>(grid->Rows()))) {
        return -1;
    }
    return static_cast<std::int32_t>(column) * grid->Columns() + static_cast<std::int32_t>(row);
}

std::int32_t BuildingIndexAtPoint(const engine::Vector3& point) {
    const std::int32_t cell = BuildingCellAtPoint(point);
    // Goes by byte 1 alone and, unlike HighlightBuildingAt, does not ask for a building element.
    return cell < 0 ? BuildingTable::kNone : FindBuilding(cell);
}

void HighlightBuildingAt(const engine::Vector3& point) {
    const std::int32_t cell = BuildingCellAtPoint(point);
    // Off a building cell the earlier highlight stays; UpdateBuildingVisibility is what clears it.
    if (IsBuildingCell(TerrainCellOf(cell))) {
        TheBuildings.highlighted = FindBuilding(cell);
    }
}

void AddBuildingsToStateHash(QN_Util::StateHasher& hasher) {
    hasher.AddInt32(TheBuildings.count);
    for (std::int32_t i = 0; i < TheBuildings.count; ++i) {
        const Building* building = BuildingAt(i);
        // Presence is hashed too, so an empty slot leaves its own trace.
        hasher.AddBool(building != nullptr);
        if (building != nullptr) {
            building->AddToStateHash(hasher);
        }
    }
}
