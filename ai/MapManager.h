#pragma once

#include "ai/MapCell.h"
#include "ai/MapRecords.h"
#include "ai/OwnershipMap.h"
#include "util/StateHash.h"
#include "util/String.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RVI {

// The one way into the computer opponent's strategic map: battle set-up sizes and loads it, the editor paints
// zones and victory locations on it, the screens ask about cells and victory points, and the computer players
// fetch the map itself. It owns the map.
class CMapManager : public QN_Util::StateHashContributor {
public:
    static constexpr std::int32_t kPointsPerValue = 50;

    // Takes the global pointer when no other manager holds it, then Init.
    CMapManager();
    ~CMapManager() override;
    CMapManager(const CMapManager&) = delete;
    CMapManager& operator=(const CMapManager&) = delete;

    // A fresh, empty ownership map; always true.
    bool Init();
    // No map, inactive.
    void Shutdown();
    void Update();
    void SetSize(std::int32_t columns, std::int32_t rows);
    // Sizes the map to the battle's square grid, which every location lookup reads (before the grids are made, to
    // the one the loaded terrain map will give). A "MapSize.txt" entry for the world that disagrees is reported; the
    // square grid's size is used all the same. False without either (the map is then left unsized).
    bool SizeToSquareGrid(const QN_Util::String& worldName);
    void EnableOwnershipUpdates();
    void DisableOwnershipUpdates();
    // The lock-step layer calls this once per executed frame: an armed refresh starts its timer here.
    void OnFrameExecuted();
    void ResetMap();

    // The current battle's control points, then its victory locations; false without a campaign (and the first
    // when the battle has no control points).
    bool LoadCells();
    bool LoadCellRecords();
    // False, changing nothing, for a refused record.
    bool SetCell(const InfluenceRecord& record);
    void SetCellValues(const CellPosition& position, const LocationRecord& location);
    bool SetCellRecord(const EditorLocationRecord& record);
    void ClearCell(const CellPosition& position);
    void ClearCellAt(CellPosition position);

    std::int32_t GetColumns() const;
    std::int32_t GetRows() const;
    // A new cell's values without a map or cells.
    CMapCell GetCell(const CellPosition& position) const;
    std::vector<CMapCell> GetCells() const;
    std::int32_t GetCellOwner(std::int32_t column, std::int32_t row) const;
    void CellToWorld(float& x, float& z) const;
    // Whether the world point lies in the local side's zone; y takes no part.
    bool CheckCell(float x, float y, float z) const;
    bool OwnsAllListedCells(std::int32_t side) const;
    std::int32_t GetVictoryPoints(std::int32_t side) const;
    std::int32_t GetVictoryValue(std::int32_t side) const;
    // Null between Shutdown and the next Init.
    COwnershipMap* GetMap() const { return current_; }

    void RefreshCells();
    void RecomputeFrontlines();
    void DrawOutlines();
    void ClearOutlines();

    bool IsActive() const { return active_; }
    // The activity flag and the current map's share.
    void AddToStateHash(QN_Util::StateHasher& hasher) const override;

private:
    bool active_ = false;
    std::vector<std::unique_ptr<CMap>> maps_;
    COwnershipMap* current_ = nullptr;
};

// The program's manager (the static one in the game program), or null.
inline CMapManager* theMapManager = nullptr;

} // namespace RVI
