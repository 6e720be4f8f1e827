/*
 * Reads, writes and measures a frame's animation data as a run of 32-bit words. The reader sets
 * the node id first, checks a positive node count against the chunk's length, and then builds the
 * hierarchy, which reaches the frame only once it is complete and its node flags are balanced.
 * Writing and measuring choose the hierarchy through the same helper, so that the size announced
 * matches the words written. Poses, animations and frame bindings are not stored: the nodes come
 * back with no frame.
 */
#include "engine/world/toolkits/animation/HierarchyStream.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/animation/HierarchyFrameData.h"

#include <vector>

namespace engine {
namespace {

// Marker, node id and node count; then flags and keyframe size; then three words per node.
constexpr std::int32_t kFrameWords = 3;
constexpr std::int32_t kHierarchyWords = 2;
// Id, index and flags, in the order that both ReadHierarchy and the writer spell out; a change
// here has to reach both.
constexpr std::int32_t kNodeWords = 3;
constexpr std::uint32_t kWordSize = 4;

// The hierarchy a frame writes: none for a sub-hierarchy, which belongs to its parent's frame.
const Hierarchy* WrittenHierarchy(const EngineFrame* frame) {
    // Both the writer and the size function ask here; if they chose differently, the announced
    // length would be wrong.
    const Hierarchy* hierarchy = FrameGetHierarchy(frame);
    return hierarchy != nullptr && (hierarchy->flags & HierarchySubHierarchy) == 0 ? hierarchy : nullptr;
}

// Keyframes lie back to back, so the size must be a multiple of the header's alignment for each
// header to be aligned. The lower limit matters because HierarchySetCurrentAnimation refuses a
// scheme whose keyframes exceed the hierarchy's storage.
bool KeyFrameSizeIsUsable(std::int32_t size) {
    return size >= HierarchyLargestKeyFrameSize() && size <= kHierarchyMaxKeyFrameSize &&
           size % static_cast<std::int32_t>(alignof(KeyFrameHeader)) == 0;
}

// Only records the error; the caller still has to free what it holds and return null.
void RaiseBadData() {
    ErrorSet({static_cast<std::int32_t>(kHierarchicalAnimationPluginId), ErrorInvalidFormat});
}

// The hierarchy of `nodeCount` nodes whose flags, keyframe size and nodes follow, or null when they are broken.
Hierarchy* ReadHierarchy(Stream* stream, std::int32_t nodeCount) {
    std::int32_t head[kHierarchyWords];
    if (StreamReadInt32s(stream, head, sizeof head) == nullptr) {
        return nullptr;
    }
    // A stored hierarchy is always a top-level one.
    const auto flags = static_cast<std::uint32_t>(head[0]) & ~static_cast<std::uint32_t>(HierarchySubHierarchy);
    // The file's size differs from the one in memory by a conversion that the writer undoes with
    // KeyFrameSizeToFile.
    const std::int32_t keyFrameSize = KeyFrameSizeFromFile(head[1]);
    if (!KeyFrameSizeIsUsable(keyFrameSize)) {
        RaiseBadData();
        return nullptr;
    }
    // The caller has already held nodeCount against the bytes left in the chunk, which keeps a
    // broken count from asking for a huge buffer here.
    std::vector<std::int32_t> words(static_cast<std::size_t>(nodeCount) * kNodeWords);
    if (StreamReadInt32s(stream, words.data(), static_cast<std::uint32_t>(words.size()) * kWordSize) == nullptr) {
        return nullptr;
    }
    // Allocated only after all the words are in, so a failed read has no hierarchy to free.
    Hierarchy* hierarchy = HierarchyAllocate(nodeCount, flags, keyFrameSize);
    if (hierarchy == nullptr) {
        return nullptr;
    }
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        const std::int32_t* node = &words[static_cast<std::size_t>(i) * kNodeWords];
        hierarchy->nodes[i] = {node[0], node[1], node[2], nullptr};
    }
    if (!HierarchyNodeFlagsAreBalanced(hierarchy->nodes, nodeCount)) {
        // No frame carries the hierarchy yet, so it has to be freed here. Unbalanced flags would
        // upset the push and pop of parent matrices in HierarchyUpdateMatrices.
        HierarchyDestroy(hierarchy);
        RaiseBadData();
        return nullptr;
    }
    return hierarchy;
}

} // namespace

Stream* HierarchyFrameStreamRead(Stream* stream, std::uint32_t length, void* object, std::int32_t, std::int32_t) {
    auto* frame = static_cast<EngineFrame*>(object);
    std::int32_t words[kFrameWords];
    if (length < sizeof words || StreamReadInt32s(stream, words, sizeof words) == nullptr) {
        return nullptr;
    }
    if (words[0] != kHierarchyStreamMarker) {
        RaiseBadData();
        return nullptr;
    }
    // Set before the count is looked at, since a frame can be a node without carrying a hierarchy.
    FrameSetNodeId(frame, words[1]);
    const std::int32_t nodeCount = words[2];
    if (nodeCount <= 0) {
        return stream;
    }
    // Cannot wrap below 0, because the length was checked against these words above.
    const std::uint32_t room = length - sizeof words;
    constexpr std::uint32_t kHeadBytes = kHierarchyWords * kWordSize;
    // Dividing the room avoids a product that a large count could overflow. A length of 56 leaves
    // 44 bytes, 36 after the head, and so at most 3 nodes.
    if (room < kHeadBytes || static_cast<std::uint32_t>(nodeCount) > (room - kHeadBytes) / (kNodeWords * kWordSize)) {
        RaiseBadData();
        return nullptr;
    }
    Hierarchy* hierarchy = ReadHierarchy(stream, nodeCount);
    if (hierarchy == nullptr) {
        return nullptr;
    }
    // Callback time 0, as a hierarchy read from a file always had.
    FrameSetHierarchy(frame, hierarchy);
    return stream;
}

Stream* HierarchyFrameStreamWrite(Stream* stream, std::uint32_t, const void* object, std::int32_t, std::int32_t) {
    const auto* frame = static_cast<const EngineFrame*>(object);
    const Hierarchy* hierarchy = WrittenHierarchy(frame);
    std::vector<std::int32_t> words{kHierarchyStreamMarker, FrameGetNodeId(frame),
                                    hierarchy != nullptr ? hierarchy->nodeCount : 0};
    if (hierarchy != nullptr) {
        words.push_back(static_cast<std::int32_t>(hierarchy->flags));
        words.push_back(KeyFrameSizeToFile(hierarchy->maxKeyFrameSize));
        for (std::int32_t i = 0; i < hierarchy->nodeCount; ++i) {
            const HierarchyNode& node = hierarchy->nodes[i];
            // The same order in which ReadHierarchy fills a node.
            words.insert(words.end(), {node.nodeId, node.nodeIndex, node.flags});
        }
    }
    return StreamWriteInt32s(stream, words.data(), static_cast<std::uint32_t>(words.size()) * kWordSize);
}

std::int32_t HierarchyFrameStreamGetSize(const void* object, std::int32_t, std::int32_t) {
    const Hierarchy* hierarchy = WrittenHierarchy(static_cast<const EngineFrame*>(object));
    // Three nodes make 3 + 2 + 9 = 14 words, or 56 bytes; without a hierarchy it is 3 words, or 12
    // bytes.
    const std::int32_t words =
        kFrameWords + (hierarchy != nullptr ? kHierarchyWords + kNodeWords * hierarchy->nodeCount : 0);
    return words * static_cast<std::int32_t>(kWordSize);
}

} // namespace engine
