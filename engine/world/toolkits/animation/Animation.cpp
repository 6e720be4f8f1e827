/*
 * Creates, frees and rebases keyframe animations. Records come from one shared free list, which
 * has to be open before a record is taken and stay open until it is freed, while a record's
 * keyframes are a separate heap block sized by its scheme. Rebasing poses a temporary hierarchy at
 * the wanted time, then follows each node's chain of keyframes through their back links and hands
 * every one to the scheme together with that node's pose.
 */
#include "engine/world/toolkits/animation/Animation.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/base/FreeList.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"

#include <new>

namespace engine {
namespace {

constexpr std::int32_t kAnimationsPerBlock = 20;

// Null while the list is closed, which makes AnimationTake answer null.
FreeList* animations = nullptr;

// The first keyframe after `key` whose link names it: the same node's next keyframe, or null.
KeyFrameHeader* NextOfNode(const Animation* animation, std::int32_t& index) {
    const KeyFrameHeader* key = AnimationKeyFrame(animation, index);
    // A successor is stored after its predecessor, so the search starts past the current keyframe;
    // index moves along with it and the next call resumes from there.
    for (std::int32_t k = index + 1; k < animation->keyFrameCount; ++k) {
        if (AnimationKeyFrame(animation, k)->previous == key) {
            index = k;
            return AnimationKeyFrame(animation, k);
        }
    }
    return nullptr;
}

} // namespace

bool AnimationOpenFreeList() {
    animations = FreeListCreate(sizeof(Animation), kAnimationsPerBlock, alignof(Animation));
    return animations != nullptr;
}

void AnimationCloseFreeList() {
    if (animations != nullptr) {
        FreeListDestroy(animations);
        animations = nullptr;
    }
}

Animation* AnimationTake(const KeyFrameScheme* scheme) {
    void* entry = animations != nullptr ? FreeListAlloc(animations) : nullptr;
    return entry != nullptr ? ::new (entry) Animation{scheme, 0, 0, 0.0f, nullptr} : nullptr;
}

Animation* AnimationCreate(std::uint32_t schemeId, std::int32_t keyFrameCount, std::int32_t flags, float duration) {
    const KeyFrameScheme* scheme = HierarchyGetKeyFrameScheme(schemeId);
    if (scheme == nullptr || keyFrameCount < 1) {
        return nullptr;
    }
    Animation* animation = AnimationTake(scheme);
    if (animation == nullptr) {
        return nullptr;
    }
    animation->keyFrameCount = keyFrameCount;
    animation->flags = flags;
    animation->duration = duration;
    animation->keyFrames = static_cast<std::byte*>(
        EngineMalloc(static_cast<std::size_t>(keyFrameCount) * static_cast<std::size_t>(scheme->keyFrameSize)));
    if (animation->keyFrames == nullptr) {
        AnimationDestroy(animation);
        return nullptr;
    }
    return animation;
}

Animation* AnimationDestroy(Animation* animation) {
    if (animation == nullptr) {
        return nullptr;
    }
    // The keyframes go first, as their pointer lives in the record.
    EngineFree(animation->keyFrames);
    FreeListFree(animations, animation);
    return animation;
}

std::int32_t AnimationMakeDelta(Animation* animation, std::int32_t nodeCount, float time) {
    if (animation == nullptr || nodeCount < 1) {
        return 0;
    }
    Hierarchy* pose = HierarchyCreate(nodeCount, nullptr, nullptr, 0, animation->scheme->keyFrameSize);
    if (pose == nullptr || HierarchySetCurrentAnimation(pose, animation) == 0) {
        HierarchyDestroy(pose);
        return 0;
    }
    // The pose lands in the hierarchy's own storage before a keyframe is changed, so the reference
    // stays the same while the loop rewrites the animation.
    HierarchySetAnimationTime(pose, time);
    for (std::int32_t node = 0; node < nodeCount; ++node) {
        void* reference = HierarchyKeyFrame(pose, HierarchyInterpolated, node);
        // The array opens with one keyframe per node in node order, so node 3 starts its chain at
        // index 3.
        std::int32_t index = node;
        // A keyframe at the duration is its node's last, which ends the walk without a scan of the
        // remaining array.
        for (KeyFrameHeader* key = AnimationKeyFrame(animation, index); key != nullptr;
             key = key->time == animation->duration ? nullptr : NextOfNode(animation, index)) {
            animation->scheme->mulRecip(key, reference);
        }
    }
    HierarchyDestroy(pose);
    return 1;
}

} // namespace engine
