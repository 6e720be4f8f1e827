#include "ai/OwnershipMap.h"

#include "battle/records/OtherSide.h"
#include "util/CheckedTruncation.h"
#include "world/cover/CoverMap.h"
#include "world/terrain/SnapToGround.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace RVI {
namespace {

constexpr float kNoValue = -999999.0f;
constexpr float kFarAway = 99999.0f;
constexpr std::int32_t kNoPairYet = 1000000;
// The cover summary's bytes that the score adds up: the directional shares and distances and two spare bytes.
constexpr std::size_t kCoverScoreBytes = 20;
// A dispersed cell keeps at least this distance from the busy one.
constexpr float kDispersal = 2.0f;

float CellDistance(float dx, float dz) {
    return engine::Vector2Length({dx, dz});
}

float CellDistance(const CMapCell& a, const CMapCell& b) {
    return CellDistance(static_cast<float>(a.GetColumn() - b.GetColumn()), static_cast<float>(a.GetRow() - b.GetRow()));
}

// Toward zero, with points far off the map held to a range whose sums and differences an int32 can take.
std::int32_t WholeCells(float value) {
    constexpr std::int32_t kFarthest = 1'000'000'000;
    return std::clamp(QN_Util::SaturatedTruncation(value), -kFarthest, kFarthest);
}

// The sum of the cover summary's first bytes for the 4 x 4-cell block under the cell; 0 where the cover map has no
// block there, so a map that outgrew the cover map reads nothing beyond it.
std::int32_t CoverScore(const CMapCell& cell) {
    const std::int32_t blocksPerLine = TheCoverMap.LineLength() / CoverMap::kBlockSide;
    if (cell.GetColumn() < 0 || cell.GetColumn() >= blocksPerLine || cell.GetRow() < 0 ||
        cell.GetRow() >= TheCoverMap.LineCount() / CoverMap::kBlockSide) {
        return 0;
    }
    const CoverBlock* block = TheCoverMap.Block(cell.GetColumn() * blocksPerLine + cell.GetRow());
    if (block == nullptr) {
        return 0;
    }
    std::int32_t score = 0;
    for (std::size_t k = 0; k < kCoverScoreBytes; ++k) {
        score += block->bytes[k];
    }
    return score;
}

} // namespace

engine::Vector3 CMapCell::GetCentre() const {
    const auto middle = [](float lower, float upper) {
        const std::int32_t half = std::abs(WholeCells(upper - lower)) / 2;
        return static_cast<float>(half) + lower;
    };
    engine::Vector3 centre{middle(cornerMin.x, cornerMax.x), 0.0f, middle(cornerMin.z, cornerMax.z)};
    SnapToGround(centre);
    return centre;
}

void CMapCell::RemoveAssignedGroup(std::int32_t group) {
    std::erase(assignedGroups, group);
}

std::int32_t COwnershipMap::FindTargetCell(std::int32_t side, const engine::Vector3& point) {
    const MapPoint place = WorldToCell(point.x, point.z);
    const float px = static_cast<float>(WholeCells(place.x));
    const float pz = static_cast<float>(WholeCells(place.z));
    const std::int32_t enemy = battle::OtherSide(side);
    float bestValue = kNoValue;
    float bestDistance = kFarAway;
    std::int32_t pick = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        const CMapCell& cell = cells[i];
        if (std::find(claimedTargets.begin(), claimedTargets.end(), index) != claimedTargets.end() ||
            (cell.locationOwner != enemy && cell.locationOwner != CMapCell::kNobody)) {
            continue;
        }
        const float value = static_cast<float>(cell.locationValue);
        if (value <= bestValue) {
            continue;
        }
        // The value rises even when the cell is too far to be picked: value ranks first.
        bestValue = value;
        const float distance =
            CellDistance(static_cast<float>(cell.GetColumn()) - px, static_cast<float>(cell.GetRow()) - pz);
        if (distance < bestDistance) {
            bestDistance = distance;
            pick = index;
        }
    }
    if (pick >= 0) {
        claimedTargets.push_back(pick);
    }
    return pick;
}

std::vector<std::int32_t> COwnershipMap::DefendableLocations(std::int32_t side) const {
    std::vector<std::int32_t> found;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CMapCell& cell = cells[i];
        if (cell.GetOwner() == side && (cell.locationControl == side || cell.locationControl == CMapCell::kNobody)) {
            found.push_back(static_cast<std::int32_t>(i));
        }
    }
    return found;
}

std::vector<CMapCell> COwnershipMap::ClosestOpposingCells() const {
    const std::vector<CMapCell> first = CellsOwnedBy(0);
    const std::vector<CMapCell> second = CellsOwnedBy(1);
    std::int32_t best = kNoPairYet;
    std::vector<CMapCell> pair;
    for (const CMapCell& s1 : second) {
        for (const CMapCell& s0 : first) {
            const float distance = CellDistance(s0, s1);
            // The best is kept in whole cells, so a later pair must beat its whole part.
            if (distance < static_cast<float>(best)) {
                best = WholeCells(distance);
                pair = {s0, s1};
            }
        }
    }
    return pair;
}

std::vector<CMapCell> COwnershipMap::SortByDistance(std::vector<CMapCell> list, const CMapCell& reference) const {
    // Both machines must order ties alike, whatever their library's sort does with them.
    std::stable_sort(list.begin(), list.end(), [&reference](const CMapCell& a, const CMapCell& b) {
        return CellDistance(a, reference) < CellDistance(b, reference);
    });
    return list;
}

bool COwnershipMap::IsAreaAssigned(const CMapCell& cell) const {
    const CMapCell* here = GetCell(cell.GetColumn(), cell.GetRow());
    if (here == nullptr) {
        return false;
    }
    if (!here->assignedGroups.empty()) {
        return true;
    }
    const std::vector<CMapCell> around = GetNeighbourCells(cell.GetColumn(), cell.GetRow(), 1);
    return std::any_of(around.begin(), around.end(), [&cell](const CMapCell& near) {
        return near.GetOwner() == cell.GetOwner() && !near.assignedGroups.empty();
    });
}

std::int32_t COwnershipMap::BestCoverCell(const CMapCell& cell) const {
    std::int32_t answer = GetCellIndex(cell.GetColumn(), cell.GetRow());
    if (answer < 0) {
        return answer;
    }
    std::int32_t bestScore = CoverScore(cell);
    for (const CMapCell& near : GetNeighbourCells(cell.GetColumn(), cell.GetRow())) {
        if (near.GetOwner() != cell.GetOwner() || !near.assignedGroups.empty()) {
            continue;
        }
        const std::int32_t score = CoverScore(near);
        if (score > bestScore) {
            bestScore = score;
            answer = GetCellIndex(near.GetColumn(), near.GetRow());
        }
    }
    return answer;
}

std::vector<CMapCell> COwnershipMap::CellsAlongLine(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                                    std::int32_t y1) const {
    std::vector<CMapCell> line;
    if (x1 < x0 || !HasCells()) {
        return line;
    }
    const float slope = x1 == x0 ? 0.0f : static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
    float y = static_cast<float>(y0);
    // 64-bit steps: a line that ends at the largest int32 still ends.
    for (std::int64_t x = x0; x <= x1; ++x) {
        line.push_back(*GetCell(static_cast<std::int32_t>(x), WholeCells(std::floor(y + 0.5f))));
        y += slope;
    }
    return line;
}

CMapCell COwnershipMap::PickDispersedCell(const CMapCell& cell) const {
    std::vector<CMapCell> ring = GetNeighbourCells(cell.GetColumn(), cell.GetRow());
    std::erase_if(ring, [&cell](const CMapCell& near) { return near.GetOwner() != cell.GetOwner(); });
    const auto busy =
        std::find_if(ring.begin(), ring.end(), [](const CMapCell& near) { return !near.assignedGroups.empty(); });
    if (busy == ring.end()) {
        return cell;
    }
    const auto apart = std::find_if(ring.begin(), ring.end(), [&busy](const CMapCell& near) {
        return near.assignedGroups.empty() && CellDistance(near, *busy) >= kDispersal;
    });
    return apart != ring.end() ? *apart : cell;
}

bool COwnershipMap::CountOwnedBy(const std::vector<CMapCell>& list, std::int32_t side, std::int32_t limit) const {
    const auto owned =
        std::count_if(list.begin(), list.end(), [side](const CMapCell& cell) { return cell.GetOwner() == side; });
    return owned > limit;
}

} // namespace RVI
