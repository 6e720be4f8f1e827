#pragma once

#include "tests/engine/core/support/EngineTestFixture.h"
#include "world/collide/RowMatrix.h"

#include <cmath>

namespace worldtest {

// The effects measure their paths with the engine's lengths: every test starts it on a scripted device.
using EffectPoolTest = enginetest::StartedEngineTest;

// A point through a row-vector matrix, as the device places the effects' vertices.
inline engine::Vector3 Placed(const RowMatrix& m, const engine::Vector3& p) {
    const auto& r = m.m;
    return {p.x * r[0][0] + p.y * r[1][0] + p.z * r[2][0] + r[3][0],
            p.x * r[0][1] + p.y * r[1][1] + p.z * r[2][1] + r[3][1],
            p.x * r[0][2] + p.y * r[1][2] + p.z * r[2][2] + r[3][2]};
}

inline float Distance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

} // namespace worldtest
