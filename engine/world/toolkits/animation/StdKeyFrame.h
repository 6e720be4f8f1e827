#pragma once

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/world/toolkits/Quaternion.h"
#include "engine/world/toolkits/animation/KeyFrameScheme.h"

#include <cstdint>

namespace engine {

struct Animation;
struct Stream;

// The one keyframe scheme the engine registers itself: a rotation and a translation at a time.

constexpr std::uint32_t kStdKeyFrameSchemeId = 1;
// A keyframe in a stream: time, rotation, translation and the previous keyframe's byte offset.
constexpr std::int32_t kStdKeyFrameStreamSize = 36;

struct StdKeyFrame {
    StdKeyFrame* previous;
    float time;
    Quaternion rotation;
    Vector3 translation;
};

constexpr std::int32_t kStdKeyFrameSize = static_cast<std::int32_t>(sizeof(StdKeyFrame));

// a ⊗ b.
Quaternion QuaternionMultiply(const Quaternion& a, const Quaternion& b);

// The rotation is used as it stands, without normalising.
Matrix* StdKeyFrameToMatrix(Matrix* matrix, void* keyFrame);
// Spherical between rotations more than a little apart, linear otherwise; the next keyframe's rotation is negated
// in place when it lies in the other hemisphere. Keyframes at one time give the next one's pose.
void StdKeyFrameInterpolate(void* out, void* previous, void* next, float time);
// The same at `factor`, without writing a time.
void StdKeyFrameBlend(void* out, void* a, void* b, float factor);
// a's rotation then b's, translations summed.
void StdKeyFrameAdd(void* out, void* a, void* b);
// The keyframe relative to the reference: what StdKeyFrameAdd with the reference undoes.
void* StdKeyFrameMulRecip(void* keyFrame, void* reference);

// The keyframes of an animation chunk. Null when the stream runs short, memory runs out, or a keyframe's link does
// not name the keyframe before it of the same node (see the reader).
Animation* StdKeyFrameStreamRead(Stream* stream, Animation* animation);
std::int32_t StdKeyFrameStreamWrite(const Animation* animation, Stream* stream);
std::int32_t StdKeyFrameStreamGetSize(const Animation* animation);

// The scheme table's entry.
const KeyFrameScheme& StdKeyFrameScheme();

} // namespace engine
