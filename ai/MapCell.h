#pragma once

#include "ai/MapRecords.h"
#include "engine/core/math/Vector.h"

#include <array>
#include <cstdint>
#include <vector>

namespace QN_Util {
class StateHasher;
}

namespace RVI {

class CMap;

// One side's influence on a cell. Side 2 is nobody; -1 marks a blank record.
struct CInfluence {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t strength = 0;
    std::int32_t side = -1;
    friend bool operator==(const CInfluence&, const CInfluence&) = default;
};

// One cell of the strategic map (10 x 10 world units), always handed out as a copy. Two cells are the same cell
// when their column and row agree, whatever else they hold.
class CMapCell {
public:
    static constexpr std::int32_t kSides = 3;
    static constexpr std::int32_t kNobody = 2;

    CMapCell();

    // The values of a new cell; the position goes too (the current record's side returns to -1).
    void Reset();
    void SetPosition(std::int32_t column, std::int32_t row);
    // Replaces, never adds to, what earlier records gave the cell.
    void SetInfluence(const InfluenceRecord& record);
    // A tie between sides 0 and 1 (0 and 0 included) gives nobody; side 2's strength never decides.
    void ComputeOwner();
    // The world corners at (column, row) and (column + 1, row + 1), each on the ground.
    void ComputeCorners(const CMap& map);

    // The middle of the cell's corners in whole units, on the ground.
    engine::Vector3 GetCentre() const;
    // Every occurrence; the others keep their order.
    void RemoveAssignedGroup(std::int32_t group);

    std::int32_t GetColumn() const { return current.column; }
    std::int32_t GetRow() const { return current.row; }
    // 0 or 1 for a side's zone, 2 for nobody's, -1 before the first computation.
    std::int32_t GetOwner() const { return current.side; }

    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    friend bool operator==(const CMapCell& a, const CMapCell& b) {
        return a.GetColumn() == b.GetColumn() && a.GetRow() == b.GetRow();
    }

    std::int32_t locationOwner = -1;
    std::int32_t locationControl = -1;
    std::int32_t locationValue = 0;
    std::int32_t deployZone = -1;
    engine::Vector3 cornerMin{0.0f, 0.0f, 0.0f};
    engine::Vector3 cornerMax{0.0f, 0.0f, 0.0f};
    // The groups the planners sent here in the current planning pass, in the order they were sent.
    std::vector<std::int32_t> assignedGroups;
    CInfluence current;
    std::array<CInfluence, kSides> influence{};
};

} // namespace RVI
