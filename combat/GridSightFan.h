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
    // The steps a walk passes at once where nothing reaches the line, and where something may, half as many.
    static constexpr std::int32_t kSpan = 8;
    static constexpr std::int32_t kHalfSpan = kSpan / 2;

    GridSightFan(const battle_grid& grid, std::span<const engine::Vector3> points);
    // Its octants point into its own tables.
    GridSightFan(const GridSightFan&) = delete;
    GridSightFan& operator=(const GridSightFan&) = delete;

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
        // Its cell's place in the tables of lines whose major axis is z and x (see Place).
        std::array<std::size_t, 2> places{};
        std::int64_t weather = 0;
        // Whether its own cell's ground, or the weather, stops every line there.
        bool stopsAtOnce = false;
        // The step at which the weather alone makes a line opaque.
        std::int64_t opaqueStep = 0;
    };

    // Cell (x, z)'s entry in the tables the lines of an octant read: the grid's own order for those whose major axis
    // is x, and z * cols + x for the others, so that every line's minor step is one entry.
    std::size_t Place(bool xMajor, std::int32_t x, std::int32_t z) const;
    // Whether a line's end is one the fan walks itself: on the grid, no higher than a cell's ground can be.
    bool WalksItself(const SightCell& end) const;
    float WalkLine(const Viewer& viewer, const SightCell& b) const;

    const battle_grid& grid_;
    std::span<const engine::Vector3> points_;
    std::vector<SightCell> cells_;
    // By point: whether WalksItself holds for its cell.
    std::vector<std::uint8_t> walksItself_;
    // Whether every line between two cells of the grid is short enough for the reciprocals.
    bool linesFit_ = false;
    std::vector<ElementSight> elements_;
    // By place, for the lines whose major axis is z and x: the highest line, in eighths, that the cell can stop or
    // thicken, its ground or its element's top; a line above it only adds the weather. The words past the grid's let
    // no line pass.
    std::array<std::vector<std::uint16_t>, 2> tops_;
    // The grid's cell words by place for the lines whose major axis is z.
    std::vector<std::uint32_t> zMajorWords_;
    // The highest of tops_ over the cells that the next kSpan steps of a line of an octant can cross, from a cell's
    // own (the k-th step lies at most k cells aside), and over those of the next kHalfSpan steps.
    struct SpanTops {
        std::uint16_t whole = 0;
        std::uint16_t half = 0;
    };
    // By octant (1: x the major axis, 2: z falling, 4: x falling) and place.
    std::vector<SpanTops> spanTops_;
    // What the lines of an octant read, and how they step through their tables (see WalkLine).
    struct Octant {
        const SpanTops* spanTops = nullptr;
        const std::uint16_t* tops = nullptr;
        const std::uint32_t* words = nullptr;
        std::uint64_t majorStep = 0;
        // All ones where the line's minor steps go back, else 0.
        std::uint64_t minorBack = 0;
    };
    std::array<Octant, kOctants> octants_{};
    // By line length n: 2^32 / n rounded up, for the lines whose minor offsets it gives exactly, and 2^48 / n for
    // their rises.
    struct Reciprocal {
        std::uint64_t minor = 0;
        std::uint64_t rise = 0;
    };
    std::vector<Reciprocal> reciprocals_;
};

} // namespace combat
