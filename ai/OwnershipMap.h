#pragma once

#include "ai/Map.h"
#include "ai/MapRecords.h"
#include "engine/core/math/Vector.h"
#include "util/GameTimer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace QN_Util {
class StateHasher;
}

namespace combat {
class square_grid;
}

namespace RVI {

// The strategic map with ownership: which side's zone each cell lies in (from the battle's control points), the
// victory locations and who holds them (from the square grid, refreshed on the game clock), each side's frontline
// and the deploy zones. The only kind of map ever made.
class COwnershipMap : public CMap {
public:
    static constexpr std::uint32_t kRefreshAfterMs = 1000;

    struct Zone {
        std::int32_t zone = -1;
        std::int32_t owner = -1;
    };

    COwnershipMap();
    ~COwnershipMap() override;

    // The location-owner refresh, once the game clock has run more than a second since the last one.
    void Update() override;
    // One new cell per position, column by column.
    bool Build() override;
    // Empties the cells, locations, zones and outlines; the claimed targets and frontlines live as long as the map.
    void Reset() override;

    void ApplyInfluence(const InfluenceRecord& record);
    // A side's record is refused when the owner it would give its cell is the other side of a neighbour's owner.
    bool CanApplyInfluence(const InfluenceRecord& record) const;
    void RecomputeOwners();

    // The cell joins the location list even when the record clears it.
    void SetLocation(const CellPosition& position, const LocationRecord& location);
    // -1 when no cell has that position.
    std::int32_t GetCellOwner(std::int32_t column, std::int32_t row) const;

    // The refresh arms on EnableOwnershipUpdates and its timer starts at the next executed frame, so that both
    // machines count the same second from the same turn.
    void EnableOwnershipUpdates();
    void DisableOwnershipUpdates();
    void OnFrameExecuted();
    // Each location's owner from its square of the square grid; the timer restarts.
    void RefreshLocationOwners();
    // Read live from the square grid; with no locations every side holds them all.
    bool LocationsAllHeldBy(std::int32_t side) const;

    std::vector<CMapCell> CellsOwnedBy(std::int32_t side) const;
    void RecomputeFrontlines();
    std::vector<CMapCell> GetFrontline(std::int32_t side) const;
    // The cells of the list with a neighbour of another owner than the list's first cell.
    std::vector<CMapCell> ExtractFrontline(const std::vector<CMapCell>& list) const;

    void RefreshCells();
    // The zone outlines on the computer opponent's line overlay, coloured for the local side.
    void DrawOutline(const CMapCell& cell);
    void DrawOutlines();
    void ClearOutlines();
    void ClearAssignedGroups();

    // Nothing starts the deploy-zone labelling; it numbers each connected area of one side's cells.
    void LabelDeployZones();
    void FloodZone(const CMapCell& start, std::vector<CMapCell>& area) const;
    std::int32_t NewZone(std::int32_t owner);

    // A defeated side's value is 0 once the battle is over; otherwise the values of the locations the side holds
    // and may score.
    std::int32_t GetVictoryValue(std::int32_t side) const;
    std::int32_t GetVictoryPoints(std::int32_t side) const;

    // The planners' queries; distances are in cells, with the engine's 2-vector length.
    // The enemy's or nobody's unclaimed victory location that first reaches the highest value, taken nearer than
    // the cells picked before it; the answer is claimed for the life of the map. -1 when none qualifies.
    std::int32_t FindTargetCell(std::int32_t side, const engine::Vector3& point);
    // Indices of the side's zone cells whose location the side, or either side, may score.
    std::vector<std::int32_t> DefendableLocations(std::int32_t side) const;
    // {side 0's cell, side 1's cell} of the first nearest pair, nearer counted in whole cells; empty unless both
    // sides have a zone.
    std::vector<CMapCell> ClosestOpposingCells() const;
    // Stable: cells at one distance keep their order.
    std::vector<CMapCell> SortByDistance(std::vector<CMapCell> list, const CMapCell& reference) const;
    // Whether the cell, or a cell of its owner's within two cells of it, already has a group sent to it.
    bool IsAreaAssigned(const CMapCell& cell) const;
    // The cell's index, or that of a free ring neighbour of its owner's with strictly more cover.
    std::int32_t BestCoverCell(const CMapCell& cell) const;
    // Nothing calls these three.
    std::vector<CMapCell> CellsAlongLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) const;
    CMapCell PickDispersedCell(const CMapCell& cell) const;
    bool CountOwnedBy(const std::vector<CMapCell>& list, std::int32_t side, std::int32_t limit) const;

    // Every cell, the claimed targets, frontlines, zones, the location list and the running refresh with its timer.
    // The outlines are the local screen's and stay out; so do the claimed targets in a network game.
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::vector<std::int32_t> claimedTargets;
    std::array<std::vector<CMapCell>, 2> frontline;
    std::vector<Zone> zones;
    std::int32_t lastZoneId = -1;
    std::vector<std::int32_t> outlineLines;
    QN_Util::GameTimer updateTimer{kRefreshAfterMs};
    // Set by EnableOwnershipUpdates until the next executed frame starts the timer.
    bool refreshArmed = false;
    std::vector<std::int32_t> locationCells;

private:
    // The square under a cell, or null when the square grid has none there.
    const std::int8_t* SquareOwner(const combat::square_grid& squares, const CMapCell& cell) const;
};

} // namespace RVI
