#pragma once

#include <array>
#include <cstdint>

namespace combat {

class battle_grid;

// Cells the grid code marks during one step, for a developer to look at; nothing in the simulation reads them and
// nothing draws them yet.
class DebugPointList {
public:
    static constexpr std::int32_t kCapacity = 900;
    static constexpr std::int32_t kMarkedKind = 7;

    struct Point {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        std::int32_t kind = 0;
    };

    // The cell's ground point, only for kind 7 while there is room; the new count, or 0 when nothing was added.
    std::int32_t AddCell(const battle_grid& grid, std::int32_t cell, std::int32_t kind);
    void Clear() { count = 0; }

    std::array<Point, kCapacity> points{};
    std::int32_t count = 0;
};

inline DebugPointList debug_points;
// Chosen by the number hot keys in battle.
inline std::int32_t debug_view = 0;

} // namespace combat
