#include "ai/OwnershipMap.h"

namespace RVI {

void COwnershipMap::LabelDeployZones() {
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const CMapCell& cell = cells[index];
        if ((cell.GetOwner() != 0 && cell.GetOwner() != 1) || cell.deployZone != -1) {
            continue;
        }
        std::vector<CMapCell> area;
        FloodZone(cell, area);
        const std::int32_t zone = NewZone(cell.GetOwner());
        for (const CMapCell& member : area) {
            if (CMapCell* target = GetCell(member.GetColumn(), member.GetRow())) {
                target->deployZone = zone;
            }
        }
    }
}

void COwnershipMap::FloodZone(const CMapCell& start, std::vector<CMapCell>& area) const {
    // Depth first as a recursion would go, with the pending neighbours of each open cell kept on a stack of our own:
    // a zone filling a large map would be too deep for the call stack.
    struct Open {
        std::vector<CellPosition> neighbours;
        std::size_t next = 0;
    };
    std::vector<bool> joined(cells.size(), false);
    std::vector<Open> stack;
    const auto join = [&](const CMapCell& cell) {
        const std::int32_t index = GetCellIndex(cell.GetColumn(), cell.GetRow());
        if (index < 0 || joined[static_cast<std::size_t>(index)]) {
            return;
        }
        joined[static_cast<std::size_t>(index)] = true;
        area.push_back(cell);
        stack.push_back({GetNeighbourPositions(cell.GetColumn(), cell.GetRow(), 0), 0});
    };
    join(start);
    while (!stack.empty()) {
        Open& top = stack.back();
        if (top.next == top.neighbours.size()) {
            stack.pop_back();
            continue;
        }
        const CellPosition next = top.neighbours[top.next++];
        const CMapCell* neighbour = GetCell(next.column, next.row);
        if (neighbour != nullptr && neighbour->GetOwner() == start.GetOwner()) {
            join(*neighbour);
        }
    }
}

std::int32_t COwnershipMap::NewZone(std::int32_t owner) {
    ++lastZoneId;
    zones.push_back({lastZoneId, owner});
    return lastZoneId;
}

} // namespace RVI
