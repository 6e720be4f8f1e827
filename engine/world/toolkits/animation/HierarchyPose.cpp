// Poses of several hierarchies combined: blended, added, or over the range of a sub-hierarchy.

#include "engine/world/toolkits/animation/HierarchyPlayback.h"

#include <cstring>

namespace engine {
namespace {

// The pose itself, writable even through a const hierarchy, so inputs and outputs go through the
// same accessor.
void* Pose(const Hierarchy* hierarchy, std::int32_t node) {
    return HierarchyKeyFrame(hierarchy, HierarchyInterpolated, node);
}

// The size comes from the output, so both hierarchies must hold keyframes of the same size.
void CopyPose(const Hierarchy* out, std::int32_t outNode, const Hierarchy* from, std::int32_t fromNode) {
    std::memcpy(Pose(out, outNode), Pose(from, fromNode), static_cast<std::size_t>(out->currentKeyFrameSize));
}

bool IsSubHierarchy(const Hierarchy* hierarchy) {
    return (hierarchy->flags & HierarchySubHierarchy) != 0;
}

} // namespace

// The output's scheme does the blending and its node count sets the range: both inputs need at
// least that many nodes, with keyframes of that scheme. Without a blend function it returns 0 and
// no pose changes.
std::int32_t HierarchyBlend(Hierarchy* out, const Hierarchy* a, const Hierarchy* b, float factor) {
    if (out->keyFrameBlend == nullptr) {
        return 0;
    }
    for (std::int32_t i = 0; i < out->nodeCount; ++i) {
        out->keyFrameBlend(Pose(out, i), Pose(a, i), Pose(b, i), factor);
    }
    return 1;
}

std::int32_t HierarchyAddTogether(Hierarchy* out, const Hierarchy* a, const Hierarchy* b) {
    if (out->keyFrameAdd == nullptr) {
        return 0;
    }
    for (std::int32_t i = 0; i < out->nodeCount; ++i) {
        out->keyFrameAdd(Pose(out, i), Pose(a, i), Pose(b, i));
    }
    return 1;
}

std::int32_t HierarchyBlendSubHierarchy(Hierarchy* out, const Hierarchy* a, const Hierarchy* b, float factor) {
    if (out->keyFrameBlend == nullptr) {
        return 0;
    }
    if (IsSubHierarchy(out)) {
        // Here j counts in the parent's nodes and each hierarchy takes off its own offset. An
        // output of two nodes at offset 3 runs j over 3 and 4, writes its nodes 0 and 1, and reads
        // nodes 3 and 4 of an input whose offset is 0.
        for (std::int32_t j = out->offsetInParent; j < out->offsetInParent + out->nodeCount; ++j) {
            out->keyFrameBlend(Pose(out, j - out->offsetInParent), Pose(a, j - a->offsetInParent),
                               Pose(b, j - b->offsetInParent), factor);
        }
        return 1;
    }
    // The whole hierarchy comes from the top-level input outside the sub-hierarchy's range.
    const bool subIsA = IsSubHierarchy(a);
    // Only `a` is tested: when it is not a sub-hierarchy, `b` is taken to be one.
    const Hierarchy* sub = subIsA ? a : b;
    const Hierarchy* whole = subIsA ? b : a;
    const std::int32_t start = sub->offsetInParent;
    const std::int32_t end = start + sub->nodeCount;
    for (std::int32_t j = 0; j < out->nodeCount; ++j) {
        // For a sub-hierarchy of two nodes at offset 3, nodes 3 and 4 are blended with its nodes 0
        // and 1, and the others are copied.
        if (j < start || j >= end) {
            CopyPose(out, j, whole, j);
        } else if (subIsA) {
            // The inputs stay in the order a, b whichever is the sub-hierarchy, so the factor
            // keeps its meaning.
            out->keyFrameBlend(Pose(out, j), Pose(a, j - start), Pose(b, j), factor);
        } else {
            out->keyFrameBlend(Pose(out, j), Pose(a, j), Pose(b, j - start), factor);
        }
    }
    return 1;
}

std::int32_t HierarchyAddSubHierarchy(Hierarchy* out, const Hierarchy* main, const Hierarchy* sub) {
    // Only an output of the sub-hierarchy's range is indexed within its own nodes.
    const bool fits = IsSubHierarchy(out) && out->nodeCount <= sub->nodeCount &&
                      sub->offsetInParent + out->nodeCount <= main->nodeCount && out->keyFrameAdd != nullptr;
    // For a sub-hierarchy at offset 3 and an output of two nodes, the main hierarchy needs at
    // least five nodes.
    if (!fits) {
        return 0;
    }
    for (std::int32_t i = 0; i < out->nodeCount; ++i) {
        out->keyFrameAdd(Pose(out, i), Pose(main, sub->offsetInParent + i), Pose(sub, i));
    }
    return 1;
}

// Copies the current poses alone, not the time or the keyframes around it. Count and size are the
// destination's, so the source needs at least as many nodes and the same keyframe size.
std::int32_t HierarchyCopyKeyFrames(Hierarchy* destination, const Hierarchy* source) {
    std::memcpy(Pose(destination, 0), Pose(source, 0),
                static_cast<std::size_t>(destination->nodeCount) *
                    static_cast<std::size_t>(destination->currentKeyFrameSize));
    return 1;
}

} // namespace engine
