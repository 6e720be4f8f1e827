#pragma once

#include "combat/LineOfSight.h"
#include "world/cover/CoverGrid.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace combat {

// The cover map's line_clearance walks over the battle grid, by the fan: the points' cells are found once, and the
// element records the walk reads are copied into a table of their few values, so that a step reads one cell word and
// one small entry and does not branch until the line stops.
class GridSightFan : public SightFan {
public:
    GridSightFan(const battle_grid& grid, std::span<const engine::Vector3> points);

    void Walk(std::size_t from, std::span<float> distances) const override;

private:
    // What a walk reads of an element: its height, whether it is solid, and its sight cost by clearance band.
    struct ElementSight {
        std::int32_t height = 0;
        std::int32_t solid = 0;
        std::array<std::int32_t, 4> costs{};
    };

    float WalkLine(const SightCell& a, const SightCell& b) const;

    const battle_grid& grid_;
    std::span<const engine::Vector3> points_;
    std::vector<SightCell> cells_;
    std::vector<ElementSight> elements_;
};

} // namespace combat
