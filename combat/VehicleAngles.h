#pragma once

#include "engine/core/frame/Frame.h"
#include "engine/core/math/Matrix.h"

#include <cmath>
#include <numbers>

// Angles shared by the motion code: headings in radians (0 faces -z, a quarter turn +x), frame angles in degrees.
namespace combat {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

inline float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}

inline float Degrees(float radians) {
    return radians * 180.0f / kPi;
}

// Into [0, 2 pi).
inline float WrapHeading(float heading) {
    const float wrapped = std::fmod(heading, kTwoPi);
    return wrapped < 0.0f ? wrapped + kTwoPi : (wrapped >= kTwoPi ? 0.0f : wrapped);
}

// The unit vector a heading faces on the ground, and the heading of a direction on the ground.
inline engine::Vector3 ForwardOf(float heading) {
    return {std::sin(heading), 0.0f, -std::cos(heading)};
}

inline float HeadingOf(const engine::Vector3& direction) {
    return std::atan2(direction.x, -direction.z);
}

// Into [0, 360).
inline float WrapDegrees(float angle) {
    const float wrapped = std::fmod(angle, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : (wrapped >= 360.0f ? 0.0f : wrapped);
}

// From `from` to `to` the shorter way round, in (-pi, pi]: negative means turning toward lower headings.
inline float HeadingGap(float from, float to) {
    const float gap = WrapHeading(to - from);
    return gap > kPi ? gap - kTwoPi : gap;
}

// A model frame set to a rotation of `degrees` about its z axis; a part the model lacks has no frame.
inline void SetFrameAngle(engine::EngineFrame* frame, float degrees) {
    if (frame != nullptr) {
        const engine::Vector3 zAxis{0.0f, 0.0f, 1.0f};
        engine::FrameRotate(frame, &zAxis, degrees, engine::MatrixCombineReplace);
    }
}

} // namespace combat
