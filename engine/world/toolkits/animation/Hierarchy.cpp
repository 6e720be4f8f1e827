/*
 * Builds hierarchies, ties their nodes to frames and links a hierarchy to the frame at the top of
 * its tree. A top-level hierarchy owns its node array and matrix block, while a sub-hierarchy
 * points into those of its parent and so must not outlive them. Binding needs a root frame, so
 * FrameSetHierarchy comes before the attach calls, and it compares the node ids stored in the
 * nodes with those the frames carry at that moment.
 */
#include "engine/world/toolkits/animation/Hierarchy.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/frame/FrameWalk.h"
#include "engine/world/toolkits/animation/HierarchyFrameData.h"

#include <cstdint>
#include <new>

namespace engine {
namespace {

constexpr std::size_t kMatrixAlignment = 16;
// The interpolated, previous and next keyframes, in the order of HierarchyKeyFrameArray.
constexpr std::int32_t kKeyFrameArrays = 3;

// Ten nodes with keyframes of up to 36 bytes need 3 * 10 * 36 = 1080 bytes behind the record. The
// construction covers the record alone; the keyframe storage is zero from the allocation.
Hierarchy* AllocateRecord(std::int32_t nodeCount, std::int32_t maxKeyFrameSize) {
    const std::size_t storage = static_cast<std::size_t>(kKeyFrameArrays) * static_cast<std::size_t>(nodeCount) *
                                static_cast<std::size_t>(maxKeyFrameSize);
    void* memory = EngineCalloc(1, sizeof(Hierarchy) + storage);
    return memory != nullptr ? ::new (memory) Hierarchy{} : nullptr;
}

// Binds the nodes that `matches` accepts to the frame if their id is the frame's.
template <typename Matches>
void BindToFrame(Hierarchy* hierarchy, EngineFrame* frame, Matches matches) {
    const std::int32_t id = FrameGetNodeId(frame);
    // The loop does not stop at a match, because several nodes may share an id and each of them
    // takes the frame.
    for (std::int32_t i = 0; i < hierarchy->nodeCount; ++i) {
        if (hierarchy->nodes[i].nodeId == id && matches(hierarchy->nodes[i])) {
            hierarchy->nodes[i].frame = frame;
        }
    }
    // Done for each visited frame, whether or not a node took it.
    FrameMarkDirty(frame);
}

// Visits the root first and then the frames below it, so a later frame with the same id replaces
// an earlier one. Without a root frame the bindings stay as they are.
template <typename Matches>
Hierarchy* BindBelowRoot(Hierarchy* hierarchy, Matches matches) {
    EngineFrame* root = hierarchy->rootFrame;
    if (root == nullptr) {
        return hierarchy;
    }
    BindToFrame(hierarchy, root, matches);
    ForFramesBelow(
        root, [hierarchy, matches](EngineFrame* frame) { BindToFrame(hierarchy, frame, matches); },
        [](EngineFrame*) {});
    return hierarchy;
}

} // namespace

// Allocates a top-level hierarchy in up to three blocks: record with keyframes, matrices, nodes. A
// failure frees the earlier blocks. Nodes come back zeroed, and their indices and the callback
// time are left to the caller; HierarchyCreate fills them in.
Hierarchy* HierarchyAllocate(std::int32_t nodeCount, std::uint32_t flags, std::int32_t maxKeyFrameSize) {
    Hierarchy* hierarchy = AllocateRecord(nodeCount, maxKeyFrameSize);
    if (hierarchy == nullptr) {
        return nullptr;
    }
    hierarchy->flags = flags;
    hierarchy->nodeCount = nodeCount;
    hierarchy->maxKeyFrameSize = maxKeyFrameSize;
    hierarchy->currentKeyFrameSize = maxKeyFrameSize;
    hierarchy->parentHierarchy = hierarchy;
    if ((flags & HierarchyNoMatrices) == 0) {
        // The 15 spare bytes leave room to round the start up to a multiple of 16: a block at
        // 0x1008 gives matrices at 0x1010, one at 0x1000 is used as it is. The unrounded address
        // is kept because that is the one to free.
        hierarchy->matrixBlock =
            EngineMalloc(static_cast<std::size_t>(nodeCount) * sizeof(Matrix) + kMatrixAlignment - 1);
        if (hierarchy->matrixBlock == nullptr) {
            EngineFree(hierarchy);
            return nullptr;
        }
        const auto address = reinterpret_cast<std::uintptr_t>(hierarchy->matrixBlock);
        hierarchy->matrixArray = reinterpret_cast<Matrix*>((address + kMatrixAlignment - 1) & ~(kMatrixAlignment - 1));
    }
    hierarchy->nodes =
        static_cast<HierarchyNode*>(EngineCalloc(static_cast<std::size_t>(nodeCount), sizeof(HierarchyNode)));
    if (hierarchy->nodes == nullptr) {
        EngineFree(hierarchy->matrixBlock);
        EngineFree(hierarchy);
        return nullptr;
    }
    return hierarchy;
}

Hierarchy* HierarchyCreate(std::int32_t nodeCount, const std::int32_t* nodeFlags, const std::int32_t* nodeIds,
                           std::uint32_t flags, std::int32_t maxKeyFrameSize) {
    if (nodeCount < 1 || maxKeyFrameSize < 0) {
        return nullptr;
    }
    Hierarchy* hierarchy = HierarchyAllocate(nodeCount, flags, maxKeyFrameSize);
    if (hierarchy == nullptr) {
        return nullptr;
    }
    // The zeroed record would otherwise hold 0, which is a real time in an animation.
    hierarchy->animCallBackTime = kHierarchyNoCallBackTime;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        HierarchyNode& node = hierarchy->nodes[i];
        node.nodeIndex = i;
        if (nodeIds != nullptr) {
            node.nodeId = nodeIds[i];
        }
        if (nodeFlags != nullptr) {
            node.flags = nodeFlags[i];
        }
    }
    return hierarchy;
}

Hierarchy* HierarchyCreateFromHierarchy(const Hierarchy* source, std::uint32_t flags, std::int32_t maxKeyFrameSize) {
    Hierarchy* hierarchy = HierarchyCreate(source->nodeCount, nullptr, nullptr, flags, maxKeyFrameSize);
    if (hierarchy == nullptr) {
        return nullptr;
    }
    for (std::int32_t i = 0; i < source->nodeCount; ++i) {
        // Frames are not taken over, so the copy has to be given a root frame and attached on its
        // own.
        hierarchy->nodes[i] = {source->nodes[i].nodeId, source->nodes[i].nodeIndex, source->nodes[i].flags, nullptr};
    }
    return hierarchy;
}

// Makes a view of one branch: node i here is node startNode + i of the parent, in the nodes and
// matrices alike. Only the record and its keyframe storage are new, so binding or detaching
// through the view changes the parent's nodes as well.
Hierarchy* HierarchyCreateSubHierarchy(Hierarchy* parent, std::int32_t startNode, std::uint32_t flags,
                                       std::int32_t maxKeyFrameSize) {
    if (startNode < 0 || startNode >= parent->nodeCount) {
        return nullptr;
    }
    // The branch ends with the node that closes it; unbalanced flags end it at the parent's last node.
    std::int32_t count = 1;
    // A start node with the pop flag has no children and is a branch by itself. Otherwise depth
    // counts the pops still needed to close the branch. If the nodes after the start carry push,
    // pop, pop, depth goes 1, 2, 1, 0 and the branch has four nodes. The start's own push is not
    // counted, as it serves a sibling outside the branch.
    if ((parent->nodes[startNode].flags & HierarchyPopParentMatrix) == 0) {
        std::int32_t depth = 1;
        for (std::int32_t i = startNode + 1; i < parent->nodeCount && depth > 0; ++i) {
            ++count;
            if ((parent->nodes[i].flags & HierarchyPushParentMatrix) != 0) {
                ++depth;
            }
            if ((parent->nodes[i].flags & HierarchyPopParentMatrix) != 0) {
                --depth;
            }
        }
    }
    const bool parentSize = maxKeyFrameSize == -1;
    const std::int32_t size = parentSize ? parent->maxKeyFrameSize : maxKeyFrameSize;
    // Only -1 stands for the parent's size; other negative sizes end here.
    if (size < 0) {
        return nullptr;
    }
    Hierarchy* hierarchy = AllocateRecord(count, size);
    if (hierarchy == nullptr) {
        return nullptr;
    }
    // The flag tells HierarchyDestroy to leave the borrowed nodes alone.
    hierarchy->flags = flags | HierarchySubHierarchy;
    hierarchy->nodeCount = count;
    hierarchy->animCallBackTime = kHierarchyNoCallBackTime;
    hierarchy->maxKeyFrameSize = size;
    // Taking the parent's size also takes its current keyframe size, which may differ from the
    // maximum and sets the distance between keyframes.
    hierarchy->currentKeyFrameSize = parentSize ? parent->currentKeyFrameSize : size;
    hierarchy->rootFrame = parent->nodes[startNode].frame;
    hierarchy->matrixArray = parent->matrixArray != nullptr ? parent->matrixArray + startNode : nullptr;
    hierarchy->nodes = parent->nodes + startNode;
    hierarchy->parentHierarchy = parent;
    hierarchy->offsetInParent = startNode;
    return hierarchy;
}

// The answer is null in every case, so a caller can assign it to its pointer. The frame's link is
// cleared before the record is freed, as the frame would otherwise keep a dangling pointer.
Hierarchy* HierarchyDestroy(Hierarchy* hierarchy) {
    if (hierarchy == nullptr) {
        return nullptr;
    }
    if ((hierarchy->flags & HierarchySubHierarchy) == 0) {
        EngineFree(hierarchy->matrixBlock);
        EngineFree(hierarchy->nodes);
    }
    // A sub-hierarchy may share its root frame with the hierarchy the frame carries, which stays.
    HierarchyFrameData* data = FrameHierarchyData(hierarchy->rootFrame);
    if (data != nullptr && data->hierarchy == hierarchy) {
        data->hierarchy = nullptr;
    }
    EngineFree(hierarchy);
    return nullptr;
}

Hierarchy* HierarchyAttach(Hierarchy* hierarchy) {
    return BindBelowRoot(hierarchy, [](const HierarchyNode&) { return true; });
}

// Selects by id, not by index, so other nodes with the same id are bound again too. The index must
// be that of an existing node.
Hierarchy* HierarchyAttachFrameIndex(Hierarchy* hierarchy, std::int32_t index) {
    const std::int32_t id = hierarchy->nodes[index].nodeId;
    return BindBelowRoot(hierarchy, [id](const HierarchyNode& node) { return node.nodeId == id; });
}

// Only the nodes let go; the root frame stays, so HierarchyAttach can bind them again.
Hierarchy* HierarchyDetach(Hierarchy* hierarchy) {
    for (std::int32_t i = 0; i < hierarchy->nodeCount; ++i) {
        hierarchy->nodes[i].frame = nullptr;
    }
    return hierarchy;
}

Hierarchy* HierarchyDetachFrameIndex(Hierarchy* hierarchy, std::int32_t index) {
    hierarchy->nodes[index].frame = nullptr;
    return hierarchy;
}

std::int32_t HierarchyGetNodeIndex(const Hierarchy* hierarchy, std::int32_t nodeId) {
    for (std::int32_t i = 0; i < hierarchy->nodeCount; ++i) {
        if (hierarchy->nodes[i].nodeId == nodeId) {
            return i;
        }
    }
    return -1;
}

Matrix* HierarchyGetMatrixArray(const Hierarchy* hierarchy) {
    return hierarchy != nullptr ? hierarchy->matrixArray : nullptr;
}

// Copies the scheme's functions into the hierarchy. An unknown id is caught before the first
// assignment, so the earlier functions stay in place.
std::int32_t HierarchySetKeyFrameScheme(Hierarchy* hierarchy, std::uint32_t schemeId) {
    const KeyFrameScheme* scheme = HierarchyGetKeyFrameScheme(schemeId);
    if (scheme == nullptr) {
        return 0;
    }
    hierarchy->keyFrameToMatrix = scheme->keyFrameToMatrix;
    hierarchy->keyFrameBlend = scheme->blend;
    hierarchy->keyFrameInterpolate = scheme->interpolate;
    hierarchy->keyFrameAdd = scheme->add;
    return 1;
}

// Follows how many matrices are held, a node's push before its pop. From the initial 1, 31 open
// pushes reach the limit of 32 and pass; one more fails, even on a node that also pops. The count
// may drop to 0 when the parent matrix itself comes off, but not below.
bool HierarchyNodeFlagsAreBalanced(const HierarchyNode* nodes, std::int32_t nodeCount) {
    std::int32_t held = 1; // the root frame's parent matrix
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        if ((nodes[i].flags & HierarchyPushParentMatrix) != 0 && ++held > kHierarchyMatrixStackSize) {
            return false;
        }
        if ((nodes[i].flags & HierarchyPopParentMatrix) != 0 && --held < 0) {
            return false;
        }
    }
    return true;
}

std::int32_t FrameSetHierarchy(EngineFrame* frame, Hierarchy* hierarchy) {
    HierarchyFrameData* data = FrameHierarchyData(frame);
    if (data == nullptr) {
        return 0;
    }
    // The old hierarchy is unlinked before the new one is set, so setting the same hierarchy again
    // still ends with its root frame in place. Node bindings are not touched.
    if (data->hierarchy != nullptr) {
        data->hierarchy->rootFrame = nullptr;
    }
    data->hierarchy = hierarchy;
    if (hierarchy != nullptr) {
        hierarchy->rootFrame = frame;
    }
    return 1;
}

Hierarchy* FrameGetHierarchy(const EngineFrame* frame) {
    const HierarchyFrameData* data = FrameHierarchyData(frame);
    return data != nullptr ? data->hierarchy : nullptr;
}

// Nodes already bound keep their frames; a new id counts from the next attach.
std::int32_t FrameSetNodeId(EngineFrame* frame, std::int32_t nodeId) {
    HierarchyFrameData* data = FrameHierarchyData(frame);
    if (data == nullptr) {
        return 0;
    }
    data->nodeId = nodeId;
    return 1;
}

// A frame without the plugin's data answers kNoNodeId.
std::int32_t FrameGetNodeId(const EngineFrame* frame) {
    const HierarchyFrameData* data = FrameHierarchyData(frame);
    return data != nullptr ? data->nodeId : kNoNodeId;
}

} // namespace engine
