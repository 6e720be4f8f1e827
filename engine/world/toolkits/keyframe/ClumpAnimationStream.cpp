// The clump's sub-chunk says only that the clump has animations; reading it makes one animation for each name its
// frames' sequences carry, which the frames brought before the clump's extension chunk.

#include "engine/core/stream/StreamArrays.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/keyframe/ClumpAnimationList.h"
#include "engine/world/toolkits/keyframe/FrameSequences.h"

#include <initializer_list>

namespace engine {
namespace {

constexpr std::int32_t kHasAnimations = 1;
constexpr std::int32_t kSubChunkBytes = 4;
// A size that writes no sub-chunk.
constexpr std::int32_t kNothingToWrite = -1;

void AddAnimationsOfSequences(Clump* clump, EngineFrame* frame) {
    const FrameSequenceSet* set = FrameSequencesOf(frame)->set;
    if (set == nullptr) {
        return;
    }
    for (const SequenceLink* list : {set->rotations, set->translations}) {
        for (const SequenceLink* link = list; link != nullptr; link = link->next) {
            // A name met before has its animation already.
            ClumpAddAnimation(clump, link->sequence->name, nullptr, nullptr);
        }
    }
}

} // namespace

Stream* ClumpAnimationsStreamRead(Stream* stream, std::uint32_t length, void* object, std::int32_t, std::int32_t) {
    std::int32_t hasAnimations = 0;
    if (length < kSubChunkBytes || StreamReadInt32s(stream, &hasAnimations, kSubChunkBytes) == nullptr) {
        return nullptr;
    }
    auto* clump = static_cast<Clump*>(object);
    if (hasAnimations != 0 && ClumpGetFrame(clump) != nullptr) {
        ForFrameAndBelow(ClumpGetFrame(clump), [clump](EngineFrame* frame) { AddAnimationsOfSequences(clump, frame); });
    }
    return stream;
}

Stream* ClumpAnimationsStreamWrite(Stream* stream, std::uint32_t, const void*, std::int32_t, std::int32_t) {
    return StreamWriteInt32s(stream, &kHasAnimations, kSubChunkBytes) != nullptr ? stream : nullptr;
}

std::int32_t ClumpAnimationsStreamGetSize(const void* clump, std::int32_t, std::int32_t) {
    return ClumpAnimationsOf(static_cast<const Clump*>(clump))->count > 0 ? kSubChunkBytes : kNothingToWrite;
}

} // namespace engine
