#pragma once

#include "engine/world/toolkits/Quaternion.h"

#include <cstdint>

namespace engine {

// Two rotation keys prepared for interpolation along the shorter arc between them. Unless `linear` is set, both are
// divided by sin(angle), so the rotation at t is sin((1 - t) angle) q0 + sin(t angle) q1; with `linear` set they are
// too close for that and the rotation at t is (1 - t) q0 + t q1.
struct QuatSlerpCache {
    Quaternion q0;
    Quaternion q1; // the second key, or its negation when that lies nearer the first
    float angle;   // radians
    std::int32_t linear;
};

void QuatSlerpCacheInit(const Quaternion* q0, const Quaternion* q1, QuatSlerpCache* cache);

// result[0] = log(q1), result[1] = log(q1) - log(q0), q1 taken on the shorter arc from q0. Lengths come from the
// engine's square-root table, so only while the engine is started.
void QuatLogDifference(const Quaternion* q0, const Quaternion* q1, Quaternion result[2]);

} // namespace engine
