#pragma once

#include <array>
#include <cstdint>

namespace combat {

// The eight neighbour directions the cell and square grids share, as (x, z) steps.
struct GridStep {
    std::int32_t dx, dz;
};
inline constexpr std::array<GridStep, 8> kGridSteps{
    {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}}};

// The neighbour of `index` on a square grid of `side` cells a line, or -1 off the grid; any direction outside 0-7
// gives the index itself.
constexpr std::int32_t NeighbourIndex(std::int32_t index, std::int32_t direction, std::int32_t side) {
    if (direction < 0 || direction > 7) {
        return index;
    }
    if (side <= 0 || index < 0 || index >= side * side) {
        return -1;
    }
    const GridStep step = kGridSteps[static_cast<std::size_t>(direction)];
    const std::int32_t x = index / side + step.dx;
    const std::int32_t z = index % side + step.dz;
    return x >= 0 && x < side && z >= 0 && z < side ? x * side + z : -1;
}

} // namespace combat
