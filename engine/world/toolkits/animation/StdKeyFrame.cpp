/*
 * Does the pose arithmetic for keyframes made of a quaternion and a translation, and bundles it
 * with the stream functions into one scheme record. The functions take untyped pointers because
 * the scheme's callbacks do, and expect a StdKeyFrame behind them. Interpolation turns a time into
 * a factor and then shares BlendPose with plain blending, which may flip the sign of the second
 * input's rotation.
 */
#include "engine/world/toolkits/animation/StdKeyFrame.h"

#include <cmath>

namespace engine {
namespace {

// At or above this dot product the rotations are too close for the sine weights: a linear blend is used.
constexpr float kLinearBlendDot = 0.999f;

StdKeyFrame& Key(void* keyFrame) {
    return *static_cast<StdKeyFrame*>(keyFrame);
}

float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Writes the pose between a and b at `factor` into out (which may be a or b); b's rotation is negated in place
// when the two lie in opposite hemispheres, so that the blend takes the short way round.
void BlendPose(StdKeyFrame& out, const StdKeyFrame& a, StdKeyFrame& b, float factor) {
    const Vector3 translation{a.translation.x + factor * (b.translation.x - a.translation.x),
                              a.translation.y + factor * (b.translation.y - a.translation.y),
                              a.translation.z + factor * (b.translation.z - a.translation.z)};
    float dot = Dot(a.rotation, b.rotation);
    if (dot < 0.0f) {
        // A quaternion and its negation are the same rotation, so only the path of the blend
        // changes; dot is negated to match.
        b.rotation = {-b.rotation.x, -b.rotation.y, -b.rotation.z, -b.rotation.w};
        dot = -dot;
    }
    float weightA = 1.0f - factor;
    float weightB = factor;
    // For dot 0 the angle is 90 degrees, and factor 0.5 weights both by about 0.707. Near dot 1
    // the sine in the divisor nears zero; the linear weights avoid that, and keep a dot rounded
    // above 1 away from acos.
    if (dot < kLinearBlendDot) {
        const float angle = std::acos(dot);
        const float scale = 1.0f / std::sin(angle);
        weightA = std::sin((1.0f - factor) * angle) * scale;
        weightB = std::sin(factor * angle) * scale;
    }
    out.rotation = {weightA * a.rotation.x + weightB * b.rotation.x, weightA * a.rotation.y + weightB * b.rotation.y,
                    weightA * a.rotation.z + weightB * b.rotation.z, weightA * a.rotation.w + weightB * b.rotation.w};
    out.translation = translation;
}

} // namespace

// The order matters: x = 1 times y = 1 gives z = 1, and swapped it gives z = -1.
Quaternion QuaternionMultiply(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y), a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z),
            a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x), a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Matrix* StdKeyFrameToMatrix(Matrix* matrix, void* keyFrame) {
    const StdKeyFrame& key = Key(keyFrame);
    const float x = key.rotation.x;
    const float y = key.rotation.y;
    const float z = key.rotation.z;
    const float w = key.rotation.w;
    // Holds for a unit quaternion: with z = w = 0.7071, a quarter turn about z, right becomes (0,
    // 1, 0) and up (-1, 0, 0).
    matrix->right = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w)};
    matrix->up = {2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w)};
    matrix->at = {2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y)};
    matrix->position = key.translation;
    matrix->flags = MatrixTypeNormal | MatrixTypeOrthogonal;
    return matrix;
}

void StdKeyFrameInterpolate(void* out, void* previous, void* next, float time) {
    const StdKeyFrame& from = Key(previous);
    StdKeyFrame& to = Key(next);
    // Two keyframes at one time would divide by zero: the later pose holds.
    const float span = to.time - from.time;
    // From 1.0 to 3.0, time 1.5 gives 0.25. The factor is not clamped, so a time outside the pair
    // extrapolates.
    const float factor = span != 0.0f ? (time - from.time) / span : 1.0f;
    BlendPose(Key(out), from, to, factor);
    Key(out).time = time;
}

void StdKeyFrameBlend(void* out, void* a, void* b, float factor) {
    BlendPose(Key(out), Key(a), Key(b), factor);
}

void StdKeyFrameAdd(void* out, void* a, void* b) {
    const StdKeyFrame& first = Key(a);
    const StdKeyFrame& second = Key(b);
    // Both results are finished before out is written, so out may be a or b.
    const Quaternion rotation = QuaternionMultiply(first.rotation, second.rotation);
    const Vector3 translation{first.translation.x + second.translation.x, first.translation.y + second.translation.y,
                              first.translation.z + second.translation.z};
    Key(out).rotation = rotation;
    Key(out).translation = translation;
}

void* StdKeyFrameMulRecip(void* keyFrame, void* reference) {
    StdKeyFrame& key = Key(keyFrame);
    const StdKeyFrame& ref = Key(reference);
    const float norm = Dot(ref.rotation, ref.rotation);
    Quaternion inverse{0.0f, 0.0f, 0.0f, 0.0f};
    // The inverse is the conjugate over the squared length; a zero reference rotation leaves it
    // zero, which zeroes the key's rotation instead of dividing by zero.
    if (norm > 0.0f) {
        inverse = {-ref.rotation.x / norm, -ref.rotation.y / norm, -ref.rotation.z / norm, ref.rotation.w / norm};
    }
    // The inverse goes on the left, so StdKeyFrameAdd restores the key when the reference is its
    // first argument.
    key.rotation = QuaternionMultiply(inverse, key.rotation);
    key.translation = {key.translation.x - ref.translation.x, key.translation.y - ref.translation.y,
                       key.translation.z - ref.translation.z};
    return keyFrame;
}

const KeyFrameScheme& StdKeyFrameScheme() {
    // Filled by position: blend and interpolate have the same signature, so swapping them would
    // still compile.
    static const KeyFrameScheme scheme{kStdKeyFrameSchemeId,    kStdKeyFrameSize,       StdKeyFrameToMatrix,
                                       StdKeyFrameBlend,        StdKeyFrameInterpolate, StdKeyFrameAdd,
                                       StdKeyFrameMulRecip,     StdKeyFrameStreamRead,  StdKeyFrameStreamWrite,
                                       StdKeyFrameStreamGetSize};
    return scheme;
}

} // namespace engine
