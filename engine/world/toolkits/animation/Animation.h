#pragma once

#include "engine/world/toolkits/animation/KeyFrameScheme.h"

#include <cstddef>
#include <cstdint>

namespace engine {

struct Stream;

// The keyframes a hierarchy plays, all nodes in one array in the order playback takes them in: each node's first
// keyframe (at time 0) in node order, then each node's second in node order, then every further keyframe in the
// order playback retires its predecessor (by the predecessor's time, then its node). Each node's last keyframe
// lies at the duration, where the animation loops. The game's ".anm" files hold one animation chunk.

constexpr std::uint32_t ChunkTypeAnimation = 0x1B;
constexpr std::int32_t kAnimationStreamMarker = 0x100;
// Marker, scheme id, keyframe count, flags and duration.
constexpr std::int32_t kAnimationStreamHeadSize = 20;

struct Animation {
    const KeyFrameScheme* scheme;
    std::int32_t keyFrameCount;
    std::int32_t flags; // kept and written; playback does not use it
    float duration;
    std::byte* keyFrames; // keyFrameCount keyframes of the scheme's size
};

inline KeyFrameHeader* AnimationKeyFrame(const Animation* animation, std::int32_t index) {
    return reinterpret_cast<KeyFrameHeader*>(animation->keyFrames +
                                             static_cast<std::ptrdiff_t>(index) * animation->scheme->keyFrameSize);
}

// The keyframes are left for the caller. Null without a scheme of that id (error 2), for a count below 1, or when
// memory runs out.
Animation* AnimationCreate(std::uint32_t schemeId, std::int32_t keyFrameCount, std::int32_t flags, float duration);
Animation* AnimationDestroy(Animation* animation);

// The contents of an animation chunk, the stream just past its header. Null when the chunk is broken: another
// marker, an unknown scheme, a keyframe count below 1, a duration that is not above 0, keyframes the scheme's
// reader refuses, or a short stream.
Animation* AnimationStreamRead(Stream* stream);
// The whole chunk, header included.
std::int32_t AnimationStreamWrite(const Animation* animation, Stream* stream);
std::int32_t AnimationStreamGetSize(const Animation* animation);
// The first animation chunk of the file.
Animation* AnimationRead(const char* fileName);
std::int32_t AnimationWrite(const Animation* animation, const char* fileName);

// Makes every keyframe relative to the pose of a `nodeCount`-node hierarchy at `time`. 0 for a null animation, a
// node count below 1, or an animation that does not fit such a hierarchy.
std::int32_t AnimationMakeDelta(Animation* animation, std::int32_t nodeCount, float time);

// The animation records' free list lives while the engine is open.
bool AnimationOpenFreeList();
void AnimationCloseFreeList();
// A record from it without keyframes, for the readers; null when memory runs out or the engine is not open.
Animation* AnimationTake(const KeyFrameScheme* scheme);

} // namespace engine
