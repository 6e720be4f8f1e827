#include "engine/world/toolkits/QuatInterpolation.h"

#include "engine/core/math/Vector.h"

#include <cmath>

namespace engine {
namespace {

// From this cosine on the keys are blended linearly: the sine weights would divide by almost nothing.
constexpr float kLinearCosine = 0.99999f;

// The single-precision sine kernel's odd polynomial, good over the 0 to pi/2 an arc between keys spans.
constexpr float kSine1 = -0.16666667f;
constexpr float kSine2 = 0.0083333338f;
constexpr float kSine3 = -0.00019841270f;
constexpr float kSine4 = 0.0000027557314f;
constexpr float kSine5 = -0.000000025050760f;
constexpr float kSine6 = 0.00000000015896910f;

float Sine(float angle) {
    const float a2 = angle * angle;
    return angle + angle * a2 * (kSine1 + a2 * (kSine2 + a2 * (kSine3 + a2 * (kSine4 + a2 * (kSine5 + a2 * kSine6)))));
}

float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quaternion Scaled(const Quaternion& q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

// The vector part scaled to the rotation's half angle; the real part is 0.
Quaternion Log(const Quaternion& q) {
    const float length = SqrtFromTable(q.x * q.x + q.y * q.y + q.z * q.z);
    if (length == 0.0f) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const float scale = std::atan2(length, q.w) / length;
    return {q.x * scale, q.y * scale, q.z * scale, 0.0f};
}

} // namespace

void QuatSlerpCacheInit(const Quaternion* q0, const Quaternion* q1, QuatSlerpCache* cache) {
    cache->q0 = *q0;
    float c = Dot(*q0, *q1);
    if (c < 0.0f) {
        cache->q1 = Scaled(*q1, -1.0f);
        c = c < -1.0f ? 1.0f : -c;
    } else {
        cache->q1 = *q1;
        c = c > 1.0f ? 1.0f : c;
    }
    cache->angle = std::acos(c);
    cache->linear = c >= kLinearCosine ? 1 : 0;
    if (cache->linear != 0) {
        return;
    }
    const float scale = 1.0f / Sine(cache->angle);
    cache->q0 = Scaled(cache->q0, scale);
    cache->q1 = Scaled(cache->q1, scale);
}

void QuatLogDifference(const Quaternion* q0, const Quaternion* q1, Quaternion result[2]) {
    const Quaternion nearer = Dot(*q0, *q1) >= 0.0f ? *q1 : Scaled(*q1, -1.0f);
    const Quaternion log1 = Log(nearer);
    const Quaternion log0 = Log(*q0);
    result[0] = log1;
    result[1] = {log1.x - log0.x, log1.y - log0.y, log1.z - log0.z, 0.0f};
}

} // namespace engine
