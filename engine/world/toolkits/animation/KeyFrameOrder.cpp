/*
 * Checks that an animation's keyframes are stored in the order in which forward playback takes
 * them, and turns stored indices into `previous` links and back. The check replays the retiring of
 * keyframes with a queue ordered by time, and links are written only when the whole array has
 * passed.
 */
#include "engine/world/toolkits/animation/KeyFrameOrder.h"

#include "engine/world/toolkits/animation/Animation.h"

#include <functional>
#include <queue>
#include <utility>

namespace engine {
namespace {

// A node's latest keyframe so far: its time first, so that the earliest (then the lowest node) comes out first.
using Latest = std::pair<float, std::int32_t>;

// The node count is read off the keyframes themselves: the unbroken run at time 0 at the front
// holds one per node.
std::int32_t FirstKeyFrameCount(const Animation* animation) {
    std::int32_t count = 0;
    while (count < animation->keyFrameCount && AnimationKeyFrame(animation, count)->time == 0.0f) {
        ++count;
    }
    return count;
}

} // namespace

// Needs an index for each keyframe, though those of the first keyframes are not looked at.
bool LinkKeyFramesInPlayOrder(Animation* animation, const std::vector<std::uint32_t>& linkedIndices) {
    const std::int32_t nodes = FirstKeyFrameCount(animation);
    if (nodes == 0) {
        return false;
    }
    std::vector<std::int32_t> latest(static_cast<std::size_t>(nodes));
    std::priority_queue<Latest, std::vector<Latest>, std::greater<>> retiring;
    for (std::int32_t k = 0; k < animation->keyFrameCount; ++k) {
        std::int32_t node = k;
        if (k >= 2 * nodes) {
            // The same choice as StepForward makes. With two nodes and times 0, 0, 0.5, 0.8, 1.2,
            // keyframe 4 retires 0.5, so it belongs to node 0 and must link to keyframe 2. The
            // queue is never empty here: it holds one entry per node, and each one taken is
            // replaced below.
            node = retiring.top().second;
            retiring.pop();
        } else if (k >= nodes) {
            node = k - nodes;
        }
        if (k >= nodes) {
            const std::int32_t previous = latest[static_cast<std::size_t>(node)];
            // Times must strictly rise within a node; the negated comparison refuses NaN as well.
            if (linkedIndices[static_cast<std::size_t>(k)] != static_cast<std::uint32_t>(previous) ||
                !(AnimationKeyFrame(animation, k)->time > AnimationKeyFrame(animation, previous)->time)) {
                return false;
            }
        }
        latest[static_cast<std::size_t>(node)] = k;
        if (k >= nodes) {
            retiring.push({AnimationKeyFrame(animation, k)->time, node});
        }
    }
    // A second pass, so that a refused animation keeps its links as they were.
    for (std::int32_t k = 0; k < animation->keyFrameCount; ++k) {
        AnimationKeyFrame(animation, k)->previous =
            k < nodes
                ? nullptr
                : AnimationKeyFrame(animation, static_cast<std::int32_t>(linkedIndices[static_cast<std::size_t>(k)]));
    }
    return true;
}

std::uint32_t LinkedIndex(const Animation* animation, std::int32_t index) {
    const KeyFrameHeader* previous = AnimationKeyFrame(animation, index)->previous;
    if (previous == nullptr) {
        // The same value as a link to keyframe 0; LinkKeyFramesInPlayOrder tells them apart by
        // position.
        return 0;
    }
    const auto bytes = reinterpret_cast<const std::byte*>(previous) - animation->keyFrames;
    return static_cast<std::uint32_t>(bytes / animation->scheme->keyFrameSize);
}

} // namespace engine
