// One frame's step of a clump animation: each player moves through its sequence's interpolators, the translation
// between two keys in a straight line and the rotation along the shorter arc.

#include "engine/core/frame/Frame.h"
#include "engine/world/toolkits/animation/StdKeyFrame.h"
#include "engine/world/toolkits/keyframe/ClumpAnimationList.h"

#include <cmath>

namespace engine {
namespace {

// The interpolator the player stands on, when it stands on one whose keys the sequence has.
const SequenceInterpolator* OnKeys(const SequencePlayer* player) {
    const Sequence* sequence = player->sequence;
    if (player->interpolator < 0 || player->interpolator >= sequence->numInterpolators) {
        return nullptr;
    }
    const SequenceInterpolator* at = &sequence->interpolators[player->interpolator];
    const std::int32_t keys = sequence->numKeys;
    const bool named = at->startKey >= 0 && at->startKey < keys && at->endKey >= 0 && at->endKey < keys;
    return named ? at : nullptr;
}

// Moves the player on by delta, stopping at the end of its sequence (forward) or its beginning (backward), and
// answers how far it stands into its interpolator, 0 at the start key and 1 at the end key. Changing interpolator
// sets `changedBit` in the state.
float Advance(SequencePlayer* player, std::int32_t direction, float delta, std::int32_t& state,
              std::int32_t changedBit) {
    const SequenceInterpolator* interpolators = player->sequence->interpolators;
    const std::int32_t end = direction != 0 ? player->sequence->numInterpolators - 1 : 0;
    const std::int32_t step = direction != 0 ? 1 : -1;
    player->time += delta;
    while (player->time >= interpolators[player->interpolator].duration) {
        if (player->interpolator == end) {
            player->time = interpolators[player->interpolator].duration;
            break;
        }
        player->time -= interpolators[player->interpolator].duration;
        player->interpolator += step;
        state |= changedBit;
    }
    const float duration = interpolators[player->interpolator].duration;
    // An interpolator of no length is already over: at its end key forward, at its start key backward.
    if (!(duration > 0.0f)) {
        return direction != 0 ? 1.0f : 0.0f;
    }
    const float into = direction != 0 ? player->time : duration - player->time;
    return into / duration;
}

Quaternion RotationAt(FrameAnimation* record, const SequenceInterpolator& at, float factor) {
    Sequence* sequence = record->rotation->sequence;
    const Quaternion& start = *SequenceGetRotateKey(sequence, at.startKey);
    const Quaternion& end = *SequenceGetRotateKey(sequence, at.endKey);
    if ((record->state & FrameAnimationNewRotation) != 0) {
        QuatSlerpCacheInit(&start, &end, &record->slerp);
        record->state &= ~FrameAnimationNewRotation;
    }
    if (factor <= 0.0f) {
        return start;
    }
    if (factor >= 1.0f) {
        return end;
    }
    return QuatSlerpCacheAt(record->slerp, factor);
}

// The rotation replaces the frame's orientation and keeps its position.
void UpdateRotation(FrameAnimation* record, EngineFrame* frame, std::int32_t direction, float delta) {
    record->state |= FrameAnimationUpdated;
    const Vector3 position = frame->modelling.position;
    const float factor = Advance(record->rotation, direction, delta, record->state, FrameAnimationNewRotation);
    const SequenceInterpolator* at = OnKeys(record->rotation);
    if (at == nullptr) {
        return;
    }
    StdKeyFrame key{nullptr, 0.0f, RotationAt(record, *at, factor), {0.0f, 0.0f, 0.0f}};
    StdKeyFrameToMatrix(&frame->modelling, &key);
    FrameTranslate(frame, &position, MatrixCombinePostConcat);
}

// The translation replaces the frame's position and keeps its orientation.
void UpdateTranslation(FrameAnimation* record, EngineFrame* frame, std::int32_t direction, float delta) {
    record->state |= FrameAnimationUpdated;
    std::int32_t unused = 0;
    const float factor = Advance(record->translation, direction, delta, unused, 0);
    const SequenceInterpolator* at = OnKeys(record->translation);
    if (at == nullptr) {
        return;
    }
    Sequence* sequence = record->translation->sequence;
    const Vector3 position = Vector3Lerp(*SequenceGetTranslateKey(sequence, at->startKey),
                                         *SequenceGetTranslateKey(sequence, at->endKey), factor);
    frame->modelling.position = {0.0f, 0.0f, 0.0f};
    FrameTranslate(frame, &position, MatrixCombinePostConcat);
}

// A player left on an interpolator its sequence no longer has (its interpolators were merged) starts again.
bool Ready(SequencePlayer* player, std::int32_t direction) {
    if (player == nullptr || player->sequence->numInterpolators <= 0) {
        return false;
    }
    if (player->interpolator < 0 || player->interpolator >= player->sequence->numInterpolators) {
        SequencePlayerRewind(player, direction, 0.0f);
    }
    return true;
}

} // namespace

Quaternion QuatSlerpCacheAt(const QuatSlerpCache& cache, float factor) {
    const float a = cache.linear != 0 ? 1.0f - factor : std::sin((1.0f - factor) * cache.angle);
    const float b = cache.linear != 0 ? factor : std::sin(factor * cache.angle);
    return {a * cache.q0.x + b * cache.q1.x, a * cache.q0.y + b * cache.q1.y, a * cache.q0.z + b * cache.q1.z,
            a * cache.q0.w + b * cache.q1.w};
}

Vector3 Vector3Lerp(const Vector3& start, const Vector3& end, float factor) {
    return {start.x + factor * (end.x - start.x), start.y + factor * (end.y - start.y),
            start.z + factor * (end.z - start.z)};
}

void SequencePlayerRewind(SequencePlayer* player, std::int32_t direction, float time) {
    const std::int32_t count = player->sequence->numInterpolators;
    player->interpolator = count <= 0 ? -1 : direction != 0 ? 0 : count - 1;
    player->time = time;
}

void FrameAnimationUpdate(FrameAnimation* record, std::int32_t direction, float delta) {
    EngineFrame* frame = record->frame;
    // A sequence without interpolators has nothing to play.
    if (Ready(record->rotation, direction)) {
        UpdateRotation(record, frame, direction, delta);
    }
    if (Ready(record->translation, direction)) {
        UpdateTranslation(record, frame, direction, delta);
    }
}

} // namespace engine
