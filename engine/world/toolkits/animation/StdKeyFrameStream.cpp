// The standard keyframes inside an animation chunk.

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/animation/KeyFrameOrder.h"
#include "engine/world/toolkits/animation/StdKeyFrame.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Time, rotation and translation.
constexpr std::int32_t kReals = 8;
// Keyframes are read in batches, so that memory grows only with the keyframes the stream really holds.
constexpr std::int32_t kKeyFramesPerBatch = 256;

struct StreamedKeyFrame {
    float reals[kReals];
    std::int32_t link; // byte offset of the previous keyframe from the first
};

bool ReadKeyFrame(Stream* stream, StdKeyFrame& key, std::uint32_t& linkedIndex) {
    StreamedKeyFrame streamed{};
    if (StreamReadReals(stream, streamed.reals, sizeof streamed.reals) == nullptr ||
        StreamReadInt32s(stream, &streamed.link, sizeof streamed.link) == nullptr) {
        return false;
    }
    const float* r = streamed.reals;
    key = {nullptr, r[0], {r[1], r[2], r[3], r[4]}, {r[5], r[6], r[7]}};
    linkedIndex = static_cast<std::uint32_t>(streamed.link) / static_cast<std::uint32_t>(kStdKeyFrameStreamSize);
    return true;
}

// Fills the animation's keyframe array, growing it as the keyframes arrive. False when the stream runs short or
// memory runs out; what was read stays with the animation.
bool ReadKeyFrames(Stream* stream, Animation* animation, std::vector<std::uint32_t>& linkedIndices) {
    const std::int32_t count = animation->keyFrameCount;
    for (std::int32_t done = 0; done < count;) {
        const std::int32_t batch = std::min(kKeyFramesPerBatch, count - done);
        void* grown = EngineRealloc(animation->keyFrames, static_cast<std::size_t>(done + batch) * sizeof(StdKeyFrame));
        if (grown == nullptr) {
            return false;
        }
        animation->keyFrames = static_cast<std::byte*>(grown);
        auto* keys = reinterpret_cast<StdKeyFrame*>(animation->keyFrames);
        for (std::int32_t i = done; i < done + batch; ++i) {
            linkedIndices.push_back(0);
            if (!ReadKeyFrame(stream, keys[i], linkedIndices.back())) {
                return false;
            }
        }
        done += batch;
    }
    return true;
}

} // namespace

Animation* StdKeyFrameStreamRead(Stream* stream, Animation* animation) {
    std::vector<std::uint32_t> linkedIndices;
    if (!ReadKeyFrames(stream, animation, linkedIndices)) {
        return nullptr;
    }
    if (!LinkKeyFramesInPlayOrder(animation, linkedIndices)) {
        ErrorSet({static_cast<std::int32_t>(kHierarchicalAnimationPluginId), ErrorInvalidFormat});
        return nullptr;
    }
    return animation;
}

std::int32_t StdKeyFrameStreamWrite(const Animation* animation, Stream* stream) {
    const auto* keys = reinterpret_cast<const StdKeyFrame*>(animation->keyFrames);
    for (std::int32_t i = 0; i < animation->keyFrameCount; ++i) {
        const StdKeyFrame& key = keys[i];
        const float reals[kReals] = {key.time,       key.rotation.x,    key.rotation.y,    key.rotation.z,
                                     key.rotation.w, key.translation.x, key.translation.y, key.translation.z};
        const auto link = static_cast<std::int32_t>(LinkedIndex(animation, i) * kStdKeyFrameStreamSize);
        if (StreamWriteReals(stream, reals, sizeof reals) == nullptr ||
            StreamWriteInt32s(stream, &link, sizeof link) == nullptr) {
            return 0;
        }
    }
    return 1;
}

std::int32_t StdKeyFrameStreamGetSize(const Animation* animation) {
    return kStdKeyFrameStreamSize * animation->keyFrameCount;
}

} // namespace engine
