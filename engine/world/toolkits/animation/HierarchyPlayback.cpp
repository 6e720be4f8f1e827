// Moving a hierarchy's time: each node keeps the keyframes on either side of the current time (previous and next)
// and its pose between them.

#include "engine/world/toolkits/animation/HierarchyPlayback.h"

#include "engine/world/toolkits/animation/Animation.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Beyond this many wraps in one move the time is taken modulo the duration, so that a huge step (or a time that
// the duration no longer changes) cannot keep playback looping.
constexpr std::int32_t kMaxWrapsByStepping = 64;

// What a move tells RunCallBacks: whether it passed the animation callback's time, and whether it
// wrapped round an end of the animation.
struct MoveResult {
    bool passed;
    bool looped;
};

// Copies the header along with the pose, so a copy keeps its time and its `previous` link into the
// animation's own array. StepBackward relies on that link. The size is the one
// HierarchySetCurrentAnimation last set.
void CopyKeyFrame(const Hierarchy* hierarchy, void* to, const void* from) {
    std::memcpy(to, from, static_cast<std::size_t>(hierarchy->currentKeyFrameSize));
}

std::byte* AnimationEnd(const Animation* animation) {
    return animation->keyFrames +
           static_cast<std::ptrdiff_t>(animation->keyFrameCount) * animation->scheme->keyFrameSize;
}

// Called at the end of a move, once the nodes are interpolated, so a callback finds the new pose
// in place. A callback that returns 0 is dropped and does not run again until it is set anew.
void RunCallBacks(Hierarchy* hierarchy, MoveResult move) {
    if (move.passed && hierarchy->animCallBack != nullptr &&
        hierarchy->animCallBack(hierarchy, hierarchy->animCallBackData) == 0) {
        hierarchy->animCallBack = nullptr;
    }
    if (move.looped && hierarchy->loopCallBack != nullptr &&
        hierarchy->loopCallBack(hierarchy, hierarchy->loopCallBackData) == 0) {
        hierarchy->loopCallBack = nullptr;
    }
}

// Retires, in time order, every node's next keyframe that lies before the current time, taking the animation's
// keyframes in array order; never beyond the array.
void StepForward(Hierarchy* hierarchy) {
    const std::byte* end = AnimationEnd(hierarchy->currentAnimation);
    const float time = hierarchy->currentTime;
    // With exactly two keyframes per node nextKeyFrame starts at the end, so nothing is ever
    // retired and each node stays between its two.
    while (hierarchy->nextKeyFrame < end) {
        std::int32_t earliest = -1;
        // Starting from the current time with a strict comparison leaves a keyframe at exactly
        // that time as the next one; between equal times the lowest node wins.
        float earliestTime = time;
        for (std::int32_t i = 0; i < hierarchy->nodeCount; ++i) {
            const float nextTime = HierarchyKeyFrame(hierarchy, HierarchyNext, i)->time;
            if (nextTime < earliestTime) {
                earliest = i;
                earliestTime = nextTime;
            }
        }
        if (earliest < 0) {
            return;
        }
        CopyKeyFrame(hierarchy, HierarchyKeyFrame(hierarchy, HierarchyPrevious, earliest),
                     HierarchyKeyFrame(hierarchy, HierarchyNext, earliest));
        // The array holds no node number: the keyframe belongs to whichever node retires now,
        // which is why retirement goes one at a time, earliest first. At time 1.0 with next times
        // 0.5 and 0.8, node 0 takes the coming keyframe; if that one lies at 1.2, node 1 takes the
        // one after it.
        CopyKeyFrame(hierarchy, HierarchyKeyFrame(hierarchy, HierarchyNext, earliest), hierarchy->nextKeyFrame);
        hierarchy->nextKeyFrame += hierarchy->currentAnimation->scheme->keyFrameSize;
    }
}

void InterpolateAt(Hierarchy* hierarchy, std::int32_t node) {
    KeyFrameHeader* pose = HierarchyKeyFrame(hierarchy, HierarchyInterpolated, node);
    // A pose already at the current time is kept, which spares a second interpolation after a
    // nested move.
    if (pose->time != hierarchy->currentTime) {
        hierarchy->keyFrameInterpolate(pose, HierarchyKeyFrame(hierarchy, HierarchyPrevious, node),
                                       HierarchyKeyFrame(hierarchy, HierarchyNext, node), hierarchy->currentTime);
    }
}

// Takes the duration off a time past it until it is within; whether a taken-off time reached the callback time.
bool WrapDown(float& time, float duration, float callBackTime) {
    // With duration 2, callback time 1.5 and time 5, the first wrap gives 3, which counts as
    // passed, and the second gives 1, where it stops. A time equal to the duration is not wrapped.
    bool passed = false;
    for (std::int32_t wraps = 0; time > duration; ++wraps) {
        if (wraps == kMaxWrapsByStepping) {
            time = std::fmod(time, duration);
            break;
        }
        time -= duration;
        passed = passed || time >= callBackTime;
    }
    return passed;
}

void WrapUp(float& time, float duration) {
    for (std::int32_t wraps = 0; time < 0.0f; ++wraps) {
        if (wraps == kMaxWrapsByStepping) {
            // fmod keeps the sign of the negative time, so adding one duration brings it into
            // range: -3 with duration 2 leaves -1, then 1, as stepping would.
            time = duration + std::fmod(time, duration);
            break;
        }
        time += duration;
    }
}

bool IsPlayable(const Hierarchy* hierarchy) {
    return hierarchy != nullptr && hierarchy->currentAnimation != nullptr;
}

// The shared end of the backward moves, with the current time already moved.
void StepBackward(Hierarchy* hierarchy, MoveResult move) {
    const Animation* animation = hierarchy->currentAnimation;
    if (hierarchy->currentTime < 0.0f) {
        float time = hierarchy->currentTime;
        WrapUp(time, animation->duration);
        // Below 0 there are no links to follow to the animation's end, so it restarts and plays
        // forward to the wrapped time: with duration 2, a time of -0.5 becomes 1.5.
        HierarchySetCurrentAnimation(hierarchy, hierarchy->currentAnimation);
        HierarchyAddAnimationTime(hierarchy, time);
        // Going back over the start continues down from the duration, so a callback time above the
        // landing point was crossed: landing at 1.5 passes 1.8.
        move.passed = move.passed || hierarchy->animCallBackTime > hierarchy->currentTime;
        move.looped = true;
    }
    for (std::int32_t i = 0; i < hierarchy->nodeCount; ++i) {
        KeyFrameHeader* previous = HierarchyKeyFrame(hierarchy, HierarchyPrevious, i);
        // A node's first keyframe has no link: nothing lies before it.
        while (hierarchy->currentTime < previous->time && previous->previous != nullptr) {
            // The previous keyframe must move into the next slot before the following line
            // overwrites it. The copied header brings its own link, so the loop can go on back.
            CopyKeyFrame(hierarchy, HierarchyKeyFrame(hierarchy, HierarchyNext, i), previous);
            CopyKeyFrame(hierarchy, previous, previous->previous);
        }
        InterpolateAt(hierarchy, i);
    }
    // After stepping back, the array position no longer matches the nodes' keyframes. Null makes
    // the next forward move restart the animation instead of handing keyframes to the wrong nodes.
    hierarchy->nextKeyFrame = nullptr;
    RunCallBacks(hierarchy, move);
}

} // namespace

std::int32_t HierarchySetCurrentAnimation(Hierarchy* hierarchy, Animation* animation) {
    if (animation == nullptr) {
        return 0;
    }
    const KeyFrameScheme* scheme = animation->scheme;
    const std::int32_t nodes = hierarchy->nodeCount;
    // Playback starts from two keyframes per node and copies whole keyframes into the hierarchy's storage.
    if (animation->keyFrameCount / 2 < nodes || scheme->keyFrameSize > hierarchy->maxKeyFrameSize) {
        // The halving rounds down, so five keyframes for three nodes give 2 < 3 and are refused.
        // Nothing has been written yet at this point.
        return 0;
    }
    hierarchy->currentTime = 0.0f;
    hierarchy->currentAnimation = animation;
    hierarchy->currentKeyFrameSize = scheme->keyFrameSize;
    hierarchy->keyFrameToMatrix = scheme->keyFrameToMatrix;
    hierarchy->keyFrameBlend = scheme->blend;
    hierarchy->keyFrameInterpolate = scheme->interpolate;
    hierarchy->keyFrameAdd = scheme->add;
    // Each slot holds its nodes' keyframes back to back at this animation's size, so one copy
    // fills a slot for all nodes.
    const auto bytes = static_cast<std::size_t>(nodes) * static_cast<std::size_t>(scheme->keyFrameSize);
    std::memcpy(HierarchyKeyFrame(hierarchy, HierarchyInterpolated, 0), animation->keyFrames, bytes);
    std::memcpy(HierarchyKeyFrame(hierarchy, HierarchyPrevious, 0), animation->keyFrames, bytes);
    std::memcpy(HierarchyKeyFrame(hierarchy, HierarchyNext, 0), AnimationKeyFrame(animation, nodes), bytes);
    // With three nodes, keyframes 0 to 2 are the previous ones, 3 to 5 the next ones, and 6 is the
    // first that StepForward hands out.
    hierarchy->nextKeyFrame = reinterpret_cast<std::byte*>(AnimationKeyFrame(animation, 2 * nodes));
    return 1;
}

std::int32_t HierarchyAddAnimationTime(Hierarchy* hierarchy, float delta) {
    // Written as a negated comparison so that NaN is turned away too.
    if (!(delta > 0.0f) || !std::isfinite(delta) || !IsPlayable(hierarchy)) {
        return 1;
    }
    Animation* animation = hierarchy->currentAnimation;
    const float callBackTime = hierarchy->animCallBackTime;
    float time = hierarchy->currentTime;
    // Arriving exactly at the callback time counts and leaving from it does not, so it runs once:
    // from 1.0 by 0.5 passes 1.5, and the move after that does not.
    MoveResult move{time < callBackTime && time + delta >= callBackTime, false};
    time += delta;
    if (time > animation->duration) {
        // WrapDown stands first because it also changes `time`; behind a true move.passed the `||`
        // would skip it and leave the time past the duration.
        move.passed = WrapDown(time, animation->duration, callBackTime) || move.passed;
        move.looped = true;
        // The restart puts the current time back to 0, so the wrapped time is stored only after
        // it.
        HierarchySetCurrentAnimation(hierarchy, animation);
    }
    hierarchy->currentTime = time;
    // Null after a backward move: the animation restarts and plays from 0 to `time`. The restart
    // sets nextKeyFrame, so the nested call does not enter this branch again.
    if (hierarchy->nextKeyFrame == nullptr) {
        HierarchySetCurrentAnimation(hierarchy, animation);
        HierarchySetAnimationTime(hierarchy, time);
    }
    StepForward(hierarchy);
    for (std::int32_t i = 0; i < hierarchy->nodeCount; ++i) {
        InterpolateAt(hierarchy, i);
    }
    RunCallBacks(hierarchy, move);
    return 1;
}

std::int32_t HierarchyStdKeyFrameAddAnimationTime(Hierarchy* hierarchy, float delta) {
    return HierarchyAddAnimationTime(hierarchy, delta);
}

std::int32_t HierarchySetAnimationTime(Hierarchy* hierarchy, float time) {
    if (!std::isfinite(time) || !IsPlayable(hierarchy)) {
        return 1;
    }
    if (time >= hierarchy->currentTime) {
        if (hierarchy->nextKeyFrame != nullptr) {
            HierarchyAddAnimationTime(hierarchy, time - hierarchy->currentTime);
        } else {
            // After a backward move the whole of `time` is played from the start, not just the
            // difference.
            HierarchySetCurrentAnimation(hierarchy, hierarchy->currentAnimation);
            HierarchyAddAnimationTime(hierarchy, time);
        }
        return 1;
    }
    const float callBackTime = hierarchy->animCallBackTime;
    // The mirror of the forward test: the move must start above the callback time and end at or
    // below it.
    const MoveResult move{hierarchy->currentTime > callBackTime && time <= callBackTime, false};
    hierarchy->currentTime = time;
    StepBackward(hierarchy, move);
    return 1;
}

std::int32_t HierarchySubAnimationTime(Hierarchy* hierarchy, float delta) {
    if (!std::isfinite(delta) || !IsPlayable(hierarchy)) {
        return 1;
    }
    const float callBackTime = hierarchy->animCallBackTime;
    const float time = hierarchy->currentTime;
    const MoveResult move{time > callBackTime && time - delta <= callBackTime, false};
    // May go below 0; StepBackward wraps it.
    hierarchy->currentTime = time - delta;
    StepBackward(hierarchy, move);
    return 1;
}

// There is one slot, so this replaces an earlier callback and its data; null turns it off.
Hierarchy* HierarchySetAnimCallBack(Hierarchy* hierarchy, HierarchyCallBack callBack, float time, void* data) {
    hierarchy->animCallBack = callBack;
    hierarchy->animCallBackTime = time;
    hierarchy->animCallBackData = data;
    return hierarchy;
}

Hierarchy* HierarchySetAnimLoopCallBack(Hierarchy* hierarchy, HierarchyCallBack callBack, void* data) {
    hierarchy->loopCallBack = callBack;
    hierarchy->loopCallBackData = data;
    return hierarchy;
}

} // namespace engine
