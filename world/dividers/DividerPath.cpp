/*
 * Answers where a curve is, and which way it runs, for a parameter from 0 to 1. The constructor
 * settles once which of two forms is used, a spline or measured straight pieces, and At reads that
 * form. With neither, At gives zeros, so callers check Valid first.
 */
#include "world/dividers/DividerPath.h"

#include "engine/core/base/Engine.h"
#include "engine/world/toolkits/Spline.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kMinSplinePoints = 4;

float Distance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

DividerPath::DividerPath(const std::vector<engine::Vector3>& points) {
    const auto count = static_cast<std::int32_t>(points.size());
    // A failure here leaves the path empty; it does not fall back to straight pieces.
    if (count >= kMinSplinePoints) {
        // The spline's tables live in the open engine: without one (a tool reading a map) there is no curve.
        if (engine::EngineIsOpen() && engine::EngineGetPluginOffset(engine::kSplinePluginId) >= 0) {
            spline_ = engine::SplineCreate(count, engine::SplineTypeOpen, points.data());
        }
        return;
    }
    if (count < 2) {
        return;
    }
    points_ = points;
    // Pieces 3 and 5 long give 0, 3, 8.
    along_.push_back(0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        along_.push_back(along_.back() + Distance(points_[i - 1], points_[i]));
    }
}

DividerPath::~DividerPath() {
    if (spline_ != nullptr) {
        engine::SplineDestroy(spline_);
    }
}

void DividerPath::At(float t, engine::Vector3& position, engine::Vector3& tangent) const {
    tangent = {0.0f, 0.0f, 0.0f};
    position = {0.0f, 0.0f, 0.0f};
    if (spline_ != nullptr) {
        engine::SplineFindPosition(spline_, engine::SplinePathUniform, t, &position, &tangent);
        return;
    }
    if (points_.empty()) {
        return;
    }
    const float total = along_.back();
    // With those pieces, t = 0.5 gives 4, the search stops at piece 2, and f is (4 - 3) / 5 = 0.2.
    const float at = std::clamp(t, 0.0f, 1.0f) * total;
    std::size_t piece = 1;
    while (piece + 1 < points_.size() && along_[piece] < at) {
        ++piece;
    }
    const engine::Vector3& a = points_[piece - 1];
    const engine::Vector3& b = points_[piece];
    const float length = along_[piece] - along_[piece - 1];
    // Two points in one place: this avoids dividing by zero and leaves the tangent zero, which
    // BuildFromPath refuses.
    if (!(length > 0.0f)) {
        position = a;
        return;
    }
    const float f = std::clamp((at - along_[piece - 1]) / length, 0.0f, 1.0f);
    position = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
    tangent = {(b.x - a.x) / length, (b.y - a.y) / length, (b.z - a.z) / length};
}

engine::Vector3 DividerPath::PositionAt(float t) const {
    engine::Vector3 position{};
    engine::Vector3 tangent{};
    At(t, position, tangent);
    return position;
}
