/*
 * Merges the key tracks of several nodes into one stream in playback order, and writes such a
 * stream out as bytes. The two halves meet only in the fields structure: the first fills in keys,
 * links and count, the second writes whatever it is given.
 */
#include "tools/datakit/formats/AnimationChunkWriter.h"

#include "tools/datakit/formats/ChunkBytes.h"

#include <functional>
#include <queue>
#include <utility>

namespace datakit {
namespace {

constexpr std::uint32_t kChunkTypeAnimation = 0x1B;
// Marker, scheme id, key count, flags and duration.
constexpr std::uint32_t kHeadSize = 20;

// A node whose latest placed key is the one playback retires next: that key's time, then the node.
using Retiring = std::pair<float, std::size_t>;

} // namespace

AnimationChunkFields PlayOrderedAnimation(const std::vector<NodeTrack>& nodes, float duration, std::int32_t flags) {
    AnimationChunkFields fields;
    fields.flags = flags;
    fields.duration = duration;
    std::vector<std::size_t> placed(nodes.size()); // keys of each node placed so far
    std::vector<std::int32_t> latest(nodes.size());
    std::priority_queue<Retiring, std::vector<Retiring>, std::greater<>> retiring;
    // The link comes by value, worked out before `latest` moves on, so it still points at the
    // node's previous key.
    auto place = [&](std::size_t node, std::int32_t link) {
        latest[node] = static_cast<std::int32_t>(fields.keys.size());
        fields.keys.push_back({nodes[node][placed[node]++], link});
    };
    // Both opening rounds place a key without looking at the track's length, so every track needs
    // at least two.
    for (std::size_t node = 0; node < nodes.size(); ++node) {
        place(node, 0);
    }
    for (std::size_t node = 0; node < nodes.size(); ++node) {
        place(node, latest[node] * kAnimationKeySize);
        retiring.push({fields.keys.back().key.time, node});
    }
    // With key times 0, 1, 3 and 0, 2, 3 the opening rounds fill places 0 to 3. The first node
    // retires at 1, so its last key takes place 4 with link 2 * 36 = 72; the other node's follows
    // with 108.
    while (!retiring.empty()) {
        const std::size_t node = retiring.top().second;
        retiring.pop();
        if (placed[node] < nodes[node].size()) {
            place(node, latest[node] * kAnimationKeySize);
            retiring.push({fields.keys.back().key.time, node});
        }
    }
    fields.keyCount = static_cast<std::int32_t>(fields.keys.size());
    return fields;
}

std::string AnimationChunk(const AnimationChunkFields& fields) {
    std::string bytes;
    PutChunkHeader(bytes, kChunkTypeAnimation,
                   kHeadSize + static_cast<std::uint32_t>(fields.keys.size()) * kAnimationKeySize);
    for (const std::int32_t word : {fields.marker, fields.schemeId, fields.keyCount, fields.flags}) {
        PutInt(bytes, word);
    }
    PutReal(bytes, fields.duration);
    for (const StreamedAnimationKey& streamed : fields.keys) {
        // Nine four-byte values make up the 36 bytes of kAnimationKeySize that the header's length
        // relies on.
        const AnimationKey& key = streamed.key;
        PutReal(bytes, key.time);
        for (const float value : key.rotation) {
            PutReal(bytes, value);
        }
        for (const float value : key.translation) {
            PutReal(bytes, value);
        }
        PutInt(bytes, streamed.link);
    }
    return bytes;
}

} // namespace datakit
