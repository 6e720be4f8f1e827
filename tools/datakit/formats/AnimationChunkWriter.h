#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// A node's pose at a time: a rotation quaternion (x, y, z, w) and a translation.
struct AnimationKey {
    float time = 0.0f;
    float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float translation[3] = {0.0f, 0.0f, 0.0f};
};

// A keyframe as the animation chunk stores it: its link is the byte offset of the node's keyframe before it.
struct StreamedAnimationKey {
    AnimationKey key;
    std::int32_t link = 0;
};

constexpr std::int32_t kAnimationKeySize = 36;

// The fields of the engine's animation chunk (type 0x1B) as they are stored.
struct AnimationChunkFields {
    std::int32_t marker = 0x100;
    std::int32_t schemeId = 1;
    std::int32_t keyCount = 0;
    std::int32_t flags = 0;
    float duration = 0.0f;
    std::vector<StreamedAnimationKey> keys;
};

// One node's keys in time order, the first at time 0 and the last at the duration.
using NodeTrack = std::vector<AnimationKey>;

// The keys of every node in the order the engine plays them: each node's first key, each node's second, then each
// further key in the order its predecessor is retired (earliest first, the lowest node on equal times), each
// linked to its predecessor. A node's first key is linked to offset 0.
AnimationChunkFields PlayOrderedAnimation(const std::vector<NodeTrack>& nodes, float duration, std::int32_t flags = 0);

// Composes the chunk with its header; the length counts the keys given. Nothing is checked, so fixtures can hold
// counts, links, times and markers the engine never writes.
std::string AnimationChunk(const AnimationChunkFields& fields);

} // namespace datakit
