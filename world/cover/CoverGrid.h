#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>
#include <memory>
#include <span>

// The lines a cover map walks from each of a set of points to all of them. The walks from one point go out together,
// so that what they share (the points' cells, the grid's tables) is found once and not once a line.
class SightFan {
public:
    static constexpr float kClear = -1.0f;

    virtual ~SightFan() = default;
    // distances[k]: where the grid's LineClearance stops the line from point `from` to point k, or kClear where
    // nothing does. `distances` holds one value per point. Several threads may walk at once while nothing changes
    // the grid.
    virtual void Walk(std::size_t from, std::span<float> distances) const = 0;
};

// The battle grid as the cover map reads it. The battle's grids install their own while they exist; without a battle
// there is no grid, and no cover map is made. A grid gives its sizes and overrides what else it has: the base class's
// cells have no element values and stop no walk.
class CoverGrid {
public:
    virtual ~CoverGrid() = default;

    // The two sizes as the grid gives them: the length of a grid line (W) and the number of lines (H). A cell (x, z)
    // has the index x * W + z.
    virtual std::int32_t LineLength() const = 0;
    virtual std::int32_t LineCount() const = 0;
    // The world point of cell (0, 0)'s corner.
    virtual engine::Vector3 Origin() const { return {}; }
    // The ground the grid's cells stand on when the map has no height field.
    virtual float FlatGround() const { return Origin().y; }
    // The sight cost every crossed cell adds to a walk; the build raises it and puts it back.
    virtual std::int32_t SightCost() const { return 0; }
    virtual void SetSightCost(std::int32_t /*cost*/) {}
    // The line walk of the soldiers' cover tests, smoke left out: false when something stops the line, with the
    // distance in cells from the first cell to where it stopped. It keeps nothing, so several threads may walk at
    // once while nothing changes the grid.
    virtual bool LineClearance(const engine::Vector3& /*from*/, const engine::Vector3& /*to*/,
                               float& /*distance*/) const {
        return true;
    }
    // The fan of LineClearance walks over the points, which must outlive it, as must the grid.
    virtual std::unique_ptr<SightFan> MakeSightFan(std::span<const engine::Vector3> points) const;
    // The octant 0-7 of a heading in radians, as the grid's directions count them.
    virtual std::int32_t HeadingSector(float /*heading*/) const { return 0; }
    // Slot `slot` of the element record of the cell's element (the low 7 bits of its cell word); 0 off the grid.
    virtual std::int32_t ElementValue(std::int32_t /*cell*/, std::int32_t /*slot*/) const { return 0; }
};

inline QN_Util::Installed<CoverGrid> coverGrid;
