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
// one small entry and does not branch until the line stops. Most cells a line crosses lie wholly below it and only add
// the weather: a step over them reads one small top, and a table of the highest top ahead of each cell lets the walk
// pass a span of such steps at once.
class GridSightFan : public SightFan {
public:
    // The steps a walk passes at once where nothing reaches the line.
    static constexpr std::int32_t kSpan = 8;

    GridSightFan(const battle_grid& grid, std::span<const engine::Vector3> points);

    void Walk(std::size_t from, std::span<float> distances) const override;

private:
    // What a walk reads of an element: its height, whether it is solid, and its sight cost by clearance band.
    struct ElementSight {
        std::int32_t height = 0;
        std::int32_t solid = 0;
        std::array<std::int32_t, 4> costs{};
    };

    static constexpr std::int32_t kOctants = 8;
    // The tables keep tops up to the highest ground a cell holds, higher ones as that: exact for the lines the fan
    // walks itself, those whose two ends lie no higher.
    static constexpr std::int32_t kHighestTop = 0xFFFF;

    void FindTops();
    void FindSpanTops();

    // What the walks from one point share.
    struct Viewer {
        SightCell cell;
        // Its cell's index.
        std::int64_t index = 0;
        std::int64_t weather = 0;
        // Whether its own cell's ground, or the weather, stops every line there.
        bool stopsAtOnce = false;
        // The step at which the weather alone makes a line opaque.
        std::int64_t opaqueStep = 0;
    };

    // Whether a line's end is one the fan walks itself: on the grid, no higher than a cell's ground can be.
    bool WalksItself(const SightCell& end) const;
    float WalkLine(const Viewer& viewer, const SightCell& b) const;

    const battle_grid& grid_;
    std::span<const engine::Vector3> points_;
    std::vector<SightCell> cells_;
    std::vector<ElementSight> elements_;
    // By cell word: the highest line, in eighths, that the cell can stop or thicken, its ground or its element's top;
    // a line above it only adds the weather. The words past the grid's let no line pass.
    std::vector<std::uint16_t> tops_;
    // By octant (1: x the major axis, 2: z falling, 4: x falling) and cell: the highest of tops_ over the cells that
    // the next kSpan steps of a line of that octant can cross, from the cell's own: the k-th step lies at most k
    // cells aside.
    std::vector<std::uint16_t> spanTops_;
    // By line length n: 2^48 / n rounded up, for the lines whose minor offsets it gives exactly.
    std::vector<std::uint64_t> reciprocals_;
};

} // namespace combat
