#pragma once

#include <cstdint>

namespace RVI {

// The plain records that cross the strategic map's interface, all copied by value.

struct CellPosition {
    std::int32_t column = 0;
    std::int32_t row = 0;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// A control point or a painted zone cell: the side's strength on the cell.
struct InfluenceRecord {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t value = 0;
    std::int32_t side = 0;
};

// A victory location: who holds it, who may score it (2 either side) and what it is worth.
struct LocationRecord {
    std::int32_t owner = -1;
    std::int32_t control = -1;
    std::int32_t value = 0;
};

// The battle editor's victory location: one side both holds and may score it.
struct EditorLocationRecord {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t value = 0;
    std::int32_t side = 0;
};

// A point on the map in cell units (fractions kept).
struct MapPoint {
    float x = 0.0f;
    float z = 0.0f;
};

} // namespace RVI
