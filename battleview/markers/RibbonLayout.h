#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

// The cross-sections of a ribbon from `start` to `end` in the x/z plane: `segments` equal steps along the line, each
// cross-section's two corners `halfWidth` to its left and right. A ribbon of zero length lies all on its start.
class RibbonLayout {
public:
    RibbonLayout(const engine::Vector3& start, const engine::Vector3& end, std::int32_t segments, float halfWidth);

    // The centre of cross-section i (its y is the start's).
    engine::Vector3 Centre(std::int32_t i) const;
    engine::Vector3 Left(std::int32_t i, float y) const;
    engine::Vector3 Right(std::int32_t i, float y) const;
    // The texture's u at cross-section i, from 0 at the start to 1 at the end.
    float U(std::int32_t i) const;

private:
    engine::Vector3 start_;
    engine::Vector3 direction_;
    engine::Vector3 left_;
    float step_;
    std::int32_t segments_;
};
