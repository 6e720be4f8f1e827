#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>
#include <vector>

namespace engine {
struct Spline;
}

// The curve a divider is laid along, over a parameter from 0 to 1. Four or more points make the engine's open
// spline through them; two or three (too few for that spline) a straight run from point to point, the parameter
// spread by length.
class DividerPath {
public:
    // Empty (Valid false) for fewer than 2 points, or when the spline cannot be made (no open engine with the
    // spline's plugin among them).
    explicit DividerPath(const std::vector<engine::Vector3>& points);
    ~DividerPath();
    DividerPath(const DividerPath&) = delete;
    DividerPath& operator=(const DividerPath&) = delete;

    bool Valid() const { return spline_ != nullptr || !points_.empty(); }
    // The point at t and the unit tangent there.
    void At(float t, engine::Vector3& position, engine::Vector3& tangent) const;
    engine::Vector3 PositionAt(float t) const;

private:
    engine::Spline* spline_ = nullptr;
    // The straight run: its points and the distance along it at each.
    std::vector<engine::Vector3> points_;
    std::vector<float> along_;
};
