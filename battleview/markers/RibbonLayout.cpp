/*
 * Cuts a line into evenly spaced cross-sections. The constructor works out the direction, step and
 * sideways offset once, and the other methods only combine them.
 */
#include "battleview/markers/RibbonLayout.h"

#include <cmath>

RibbonLayout::RibbonLayout(const engine::Vector3& start, const engine::Vector3& end, std::int32_t segments,
                           float halfWidth)
    : start_(start), direction_{end.x - start.x, 0.0f, end.z - start.z}, left_{}, step_(0.0f), segments_(segments) {
    const float length = std::sqrt(direction_.x * direction_.x + direction_.z * direction_.z);
    if (segments > 0) {
        step_ = length / static_cast<float>(segments);
    }
    // Keeps a zero-length line from dividing by zero: direction and offset stay 0, and all corners
    // fall on the start.
    if (length > 0.0f) {
        direction_.x /= length;
        direction_.z /= length;
    }
    // The direction turned by a right angle. From (0, 0) to (3, 4) with half width 1, the
    // direction is (0.6, 0.8) and this offset (0.8, -0.6).
    left_ = {direction_.z * halfWidth, 0.0f, -direction_.x * halfWidth};
}

engine::Vector3 RibbonLayout::Centre(std::int32_t i) const {
    const float along = static_cast<float>(i) * step_;
    return {start_.x + along * direction_.x, start_.y, start_.z + along * direction_.z};
}

engine::Vector3 RibbonLayout::Left(std::int32_t i, float y) const {
    const engine::Vector3 centre = Centre(i);
    return {centre.x + left_.x, y, centre.z + left_.z};
}

engine::Vector3 RibbonLayout::Right(std::int32_t i, float y) const {
    const engine::Vector3 centre = Centre(i);
    return {centre.x - left_.x, y, centre.z - left_.z};
}

float RibbonLayout::U(std::int32_t i) const {
    return segments_ > 0 ? static_cast<float>(i) / static_cast<float>(segments_) : 0.0f;
}
