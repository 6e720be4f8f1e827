/*
 * Keeps a cell's influence records and derives its owner from them. The position is held four
 * times, in `current` and in each influence record, and SetPosition writes all of them together.
 * SetInfluence leaves the owner as it was until ComputeOwner copies the winning record over
 * `current`. That copy brings its column and row along, so the influence records must hold the
 * right position by then.
 */
#include "ai/MapCell.h"

#include "ai/Map.h"
#include "ai/PlayerManager.h"
#include "util/StateHash.h"

namespace RVI {

CMapCell::CMapCell() {
    Reset();
}

void CMapCell::Reset() {
    locationOwner = -1;
    locationControl = -1;
    locationValue = 0;
    deployZone = -1;
    assignedGroups.clear();
    current.strength = 0;
    current.side = -1;
    for (std::int32_t side = 0; side < kSides; ++side) {
        CInfluence& record = influence[static_cast<std::size_t>(side)];
        record.strength = 0;
        record.side = side;
    }
}

void CMapCell::SetPosition(std::int32_t column, std::int32_t row) {
    current.column = column;
    current.row = row;
    for (CInfluence& record : influence) {
        record.column = column;
        record.row = row;
    }
}

// A record whose side is outside 0 to 2 only clears the strengths, so the next ComputeOwner gives
// nobody.
void CMapCell::SetInfluence(const InfluenceRecord& record) {
    for (CInfluence& entry : influence) {
        entry.strength = 0;
    }
    if (record.side >= 0 && record.side < kSides) {
        influence[static_cast<std::size_t>(record.side)].strength = record.value;
    }
}

void CMapCell::ComputeOwner() {
    // Strengths 3 and 1 copy record 0 into `current`; 2 and 2 copy record 2, whose side is nobody.
    const std::int32_t s0 = influence[0].strength;
    const std::int32_t s1 = influence[1].strength;
    current = s1 == s0 ? influence[kNobody] : s1 < s0 ? influence[0] : influence[1];
}

void CMapCell::ComputeCorners(const CMap& map) {
    cornerMin = map.GroundCorner(GetColumn(), GetRow());
    cornerMax = map.GroundCorner(GetColumn() + 1, GetRow() + 1);
}

void CMapCell::AddToStateHash(QN_Util::StateHasher& digest) const {
    digest.AddLocally([&](QN_Util::StateHasher& hasher) {
        hasher.AddInt32(locationOwner);
        hasher.AddInt32(locationControl);
        hasher.AddInt32(locationValue);
        hasher.AddInt32(deployZone);
        for (const engine::Vector3* corner : {&cornerMin, &cornerMax}) {
            hasher.AddFloat(corner->x);
            hasher.AddFloat(corner->y);
            hasher.AddFloat(corner->z);
        }
        if (ComputerPlayIsBattleState()) {
            // The count goes in before the ids, so that a list's length is part of the hash as
            // well as its contents.
            hasher.AddInt32(static_cast<std::int32_t>(assignedGroups.size()));
            for (const std::int32_t group : assignedGroups) {
                hasher.AddInt32(group);
            }
        }
        for (const CInfluence* record : {&current, &influence[0], &influence[1], &influence[2]}) {
            hasher.AddInt32(record->column);
            hasher.AddInt32(record->row);
            hasher.AddInt32(record->strength);
            hasher.AddInt32(record->side);
        }
    });
}

} // namespace RVI
