#include "ai/MapManager.h"
#include "ai/TaskForce.h"
#include "ai/TaskForceOwner.h"
#include "battle/SelectList.h"
#include "net/NetManager.h"
#include "net/Order.h"

#include <map>
#include <optional>
#include <vector>

namespace RVI {
namespace {

// One planning pass of a task force: the members it has still to place, the map whose cells collect them and the
// own cell nearest the enemy that orders every list it walks.
class DeploymentPass {
public:
    // Every machine plans every slot alike; `postsMoves` is false for a slot another machine orders. The moves name
    // `origin` as their player.
    DeploymentPass(COwnershipMap& map, battle::Side side, std::int32_t origin,
                   const std::map<battle::GroupIndex, battle::full_group*>& members, bool postsMoves)
        : map_(map), side_(side), origin_(origin), postsMoves_(postsMoves) {
        for (const auto& [index, member] : members) {
            remaining_.push_back(index);
        }
        const std::vector<CMapCell> pair = map_.ClosestOpposingCells();
        for (const CMapCell& cell : pair) {
            if (cell.GetOwner() == side_) {
                ownCell_ = cell;
            }
        }
    }

    bool HasOwnCell() const { return ownCell_.has_value(); }
    bool Done() const { return remaining_.empty(); }
    std::vector<CMapCell> SortedFromOwnCell(std::vector<CMapCell> cells) const {
        return map_.SortByDistance(std::move(cells), *ownCell_);
    }
    bool IsFree(const CMapCell& cell) const { return !map_.IsAreaAssigned(cell); }

    // The first cell the walk finds free, reading the map as it stands now.
    const CMapCell* FirstFree(const std::vector<CMapCell>& cells) const {
        for (const CMapCell& cell : cells) {
            if (IsFree(cell)) {
                return &cell;
            }
        }
        return nullptr;
    }

    // The first remaining member goes to the cell and, when one is left, the next to the cell's first ring neighbour
    // of the side that holds no group.
    void PlacePair(const CMapCell& cell) {
        PlaceFirst(cell);
        if (Done()) {
            return;
        }
        for (const CMapCell& near : map_.GetNeighbourCells(cell.GetColumn(), cell.GetRow())) {
            if (near.GetOwner() == side_ && near.assignedGroups.empty()) {
                PlaceFirst(near);
                return;
            }
        }
    }

    // Each remaining member on the free own cell nearest the enemy; the members no free cell takes then all go to
    // the nearest own cell.
    void FillOwnZone() {
        const std::vector<CMapCell> owned = SortedFromOwnCell(map_.CellsOwnedBy(side_));
        for (const battle::GroupIndex member : std::vector<battle::GroupIndex>(remaining_)) {
            if (const CMapCell* cell = FirstFree(owned)) {
                Place(member, *cell);
            }
        }
        const std::vector<CMapCell> again = SortedFromOwnCell(map_.CellsOwnedBy(side_));
        if (again.empty()) {
            return;
        }
        while (!Done()) {
            PlaceFirst(again.front());
        }
    }

    // The remaining member with the lowest group index.
    void PlaceFirst(const CMapCell& cell) { Place(remaining_.front(), cell); }

    void Place(battle::GroupIndex group, const CMapCell& cell) {
        Send(group, cell);
        std::erase(remaining_, group);
    }

    // The group joins the map cell's list and gets its deploy move, posted at once and recorded for the replay by the
    // machine that orders the slot.
    void Send(battle::GroupIndex group, const CMapCell& cell) {
        if (CMapCell* target = map_.GetCell(cell.GetColumn(), cell.GetRow())) {
            target->assignedGroups.push_back(group);
        }
        const QN_Util::RefPtr<QN_Net::Order> move(
            new QN_Net::OrderMove(origin_, QN_AI::SelectList(group), QN_Net::OrderMove::kDeploy, 0, cell.GetCentre()));
        if (postsMoves_ && QN_Net::TheNetManager != nullptr) {
            QN_Net::TheNetManager->EnqueueEvent(move.Get());
            QN_Net::TheNetManager->replay.AddEvent(move.Get());
        }
    }

private:
    COwnershipMap& map_;
    battle::Side side_;
    std::int32_t origin_;
    bool postsMoves_;
    std::vector<battle::GroupIndex> remaining_;
    std::optional<CMapCell> ownCell_;
};

} // namespace

void CTaskForce::PlanAttackDeployment() {
    COwnershipMap* map = StrategicMap();
    if (map == nullptr) {
        return;
    }
    DeploymentPass pass(*map, side, OrderOrigin(), members, task_force_players().OrdersSlot(playerSlot));
    // Every step sorts by distance from the own cell: without one there is nothing to plan by.
    if (!pass.HasOwnCell()) {
        return;
    }
    const std::vector<CMapCell> front = pass.SortedFromOwnCell(map->GetFrontline(side));
    if (const CMapCell* cell = pass.FirstFree(front)) {
        pass.PlacePair(*cell);
    }
    if (!pass.Done()) {
        // A second pair by the lists as copied before this pass: usually the cell just used once more.
        for (const CMapCell& cell : front) {
            if (cell.assignedGroups.empty()) {
                pass.PlacePair(cell);
                break;
            }
        }
    }
    pass.FillOwnZone();
}

void CTaskForce::PlanDefenceDeployment() {
    COwnershipMap* map = StrategicMap();
    if (map == nullptr) {
        return;
    }
    DeploymentPass pass(*map, side, OrderOrigin(), members, task_force_players().OrdersSlot(playerSlot));
    for (const std::int32_t location : map->DefendableLocations(side)) {
        const CMapCell cell = map->cells[static_cast<std::size_t>(location)];
        if (!pass.IsFree(cell)) {
            continue;
        }
        if (pass.Done()) {
            return;
        }
        pass.PlaceFirst(cell);
    }
    if (pass.HasOwnCell()) {
        const std::vector<CMapCell> front = pass.SortedFromOwnCell(map->GetFrontline(side));
        while (!pass.Done()) {
            const CMapCell* cell = pass.FirstFree(front);
            if (cell == nullptr) {
                break;
            }
            pass.PlacePair(*cell);
        }
        pass.FillOwnZone();
    }
    // Every group on an own cell, whoever placed it, moves at most one ring step to better cover: the lists are
    // walked as copied now.
    for (const CMapCell& zone : map->CellsOwnedBy(side)) {
        for (const battle::GroupIndex group : zone.assignedGroups) {
            map->GetCell(zone.GetColumn(), zone.GetRow())->RemoveAssignedGroup(group);
            const std::int32_t best = map->BestCoverCell(zone);
            if (best >= 0) {
                pass.Send(group, map->cells[static_cast<std::size_t>(best)]);
            }
        }
    }
}

} // namespace RVI
