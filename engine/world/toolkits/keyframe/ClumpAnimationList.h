#pragma once

#include "engine/core/frame/FrameWalk.h"
#include "engine/world/toolkits/keyframe/ClumpAnimation.h"

#include <cstdint>

namespace engine {

struct Stream;

// Null before the plugin is attached.
ClumpAnimations* ClumpAnimationsOf(const Clump* clump);

// The animation of the name, playing or stopped; null when the clump has none.
ClumpAnimation* ClumpAnimationFind(const Clump* clump, const char* name);

// The clump block's callbacks and its stream sub-chunk.
void ClumpAnimationsSetOffset(std::int32_t offset);
void* ClumpAnimationsConstruct(void* clump, std::int32_t offset, std::int32_t size);
void* ClumpAnimationsDestruct(void* clump, std::int32_t offset, std::int32_t size);
void* ClumpAnimationsCopy(void* destination, const void* source, std::int32_t offset, std::int32_t size);
Stream* ClumpAnimationsStreamRead(Stream* stream, std::uint32_t length, void* clump, std::int32_t offset,
                                  std::int32_t size);
Stream* ClumpAnimationsStreamWrite(Stream* stream, std::uint32_t length, const void* clump, std::int32_t offset,
                                   std::int32_t size);
std::int32_t ClumpAnimationsStreamGetSize(const void* clump, std::int32_t offset, std::int32_t size);

// Sets the frame's translation and rotation from the record's players after moving them on by delta.
void FrameAnimationUpdate(FrameAnimation* record, std::int32_t direction, float delta);
// Where a player begins: its first interpolator forward, its last backward (none when the sequence has none).
void SequencePlayerRewind(SequencePlayer* player, std::int32_t direction, float time);

// The rotation a slerp cache gives between its keys at factor (0 to 1), and the point between two points.
Quaternion QuatSlerpCacheAt(const QuatSlerpCache& cache, float factor);
Vector3 Vector3Lerp(const Vector3& start, const Vector3& end, float factor);

// The frame, then every frame below it depth-first, children newest first.
template <typename Visit>
void ForFrameAndBelow(EngineFrame* frame, Visit visit) {
    visit(frame);
    ForFramesBelow(frame, visit, [](EngineFrame*) {});
}

} // namespace engine
