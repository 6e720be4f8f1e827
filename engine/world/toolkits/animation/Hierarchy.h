#pragma once

#include "engine/core/math/Matrix.h"
#include "engine/world/toolkits/animation/KeyFrameScheme.h"

#include <cstddef>
#include <cstdint>

namespace engine {

struct Animation;
struct EngineFrame;

// The hierarchical animation plugin animates a tree of frames as one unit. A hierarchy lists the animated nodes
// of a frame tree in depth-first order; push and pop flags on the nodes are the only record of the tree's shape.
// Nodes are bound to frames by node id: every frame carries a node id, and the frame at the top of the animated
// tree also carries the hierarchy.

constexpr std::uint32_t kHierarchicalAnimationPluginId = 0x11E;

// The plugin's own error codes.
constexpr std::int32_t HierarchyErrorSchemeRegistered = 0;
constexpr std::int32_t HierarchyErrorSchemeTableFull = 1;
constexpr std::int32_t HierarchyErrorNoSuchScheme = 2;

enum HierarchyFlags : std::uint32_t {
    HierarchySubHierarchy = 0x1, // shares its parent's nodes and matrices
    HierarchyNoMatrices = 0x2,   // has no matrix array
    HierarchyUpdateModellingMatrices = 0x1000,
    HierarchyUpdateWorldMatrices = 0x2000,
    HierarchyLocalSpaceMatrices = 0x4000, // matrices relative to the root frame's parent
};

enum HierarchyNodeFlags : std::int32_t {
    HierarchyPopParentMatrix = 0x1,  // the node has no children: after it the parent matrix comes off the stack
    HierarchyPushParentMatrix = 0x2, // a later sibling shares the node's parent matrix, so it is saved first
};

// The matrix update keeps this many matrices, the root frame's parent matrix included.
constexpr std::int32_t kHierarchyMatrixStackSize = 32;

struct HierarchyNode {
    std::int32_t nodeId;
    std::int32_t nodeIndex;
    std::int32_t flags; // HierarchyNodeFlags
    EngineFrame* frame; // the bound frame, or null
};

struct Hierarchy;

// 0 clears the callback after it ran; anything else keeps it.
using HierarchyCallBack = std::int32_t (*)(Hierarchy* hierarchy, void* data);

constexpr float kHierarchyNoCallBackTime = -1.0f;

// One allocation: the record, then the keyframe storage, three arrays of nodeCount keyframes of
// maxKeyFrameSize bytes each: the interpolated pose, the previous and the next keyframes of every node.
struct Hierarchy {
    std::uint32_t flags;
    std::int32_t nodeCount;
    Animation* currentAnimation;
    float currentTime;
    std::byte* nextKeyFrame; // in the animation's keyframes; null: restart from the first ones before stepping
    HierarchyCallBack animCallBack;
    void* animCallBackData;
    float animCallBackTime;
    HierarchyCallBack loopCallBack;
    void* loopCallBackData;
    Matrix* matrixArray; // 16-byte aligned inside matrixBlock
    void* matrixBlock;   // null for sub-hierarchies and without matrices
    HierarchyNode* nodes;
    EngineFrame* rootFrame;
    std::int32_t maxKeyFrameSize;
    std::int32_t currentKeyFrameSize;
    KeyFrameToMatrixFunction keyFrameToMatrix;
    KeyFrameBlendFunction keyFrameBlend;
    KeyFrameInterpolateFunction keyFrameInterpolate;
    KeyFrameAddFunction keyFrameAdd;
    Hierarchy* parentHierarchy; // itself for a top-level hierarchy
    std::int32_t offsetInParent;
};

enum HierarchyKeyFrameArray : std::int32_t {
    HierarchyInterpolated = 0,
    HierarchyPrevious = 1,
    HierarchyNext = 2,
};

// Keyframe `node` of one of the three arrays behind the record, addressed with the current keyframe size.
inline KeyFrameHeader* HierarchyKeyFrame(const Hierarchy* hierarchy, HierarchyKeyFrameArray array, std::int32_t node) {
    auto* storage = reinterpret_cast<std::byte*>(const_cast<Hierarchy*>(hierarchy) + 1);
    const std::ptrdiff_t index = static_cast<std::ptrdiff_t>(array) * hierarchy->nodeCount + node;
    return reinterpret_cast<KeyFrameHeader*>(storage + index * hierarchy->currentKeyFrameSize);
}

// Between EngineInit and EngineOpen (a second attach keeps the first one's offsets).
std::int32_t HierarchicalAnimationPluginAttach();

// Null for a node count below 1 or a negative keyframe size. Without arrays the nodes' ids and flags are left
// for the caller.
Hierarchy* HierarchyCreate(std::int32_t nodeCount, const std::int32_t* nodeFlags, const std::int32_t* nodeIds,
                           std::uint32_t flags, std::int32_t maxKeyFrameSize);
// The source's node records, frames unbound.
Hierarchy* HierarchyCreateFromHierarchy(const Hierarchy* source, std::uint32_t flags, std::int32_t maxKeyFrameSize);
// The branch that begins at `startNode`, sharing the parent's nodes and matrices; a keyframe size of -1 takes
// the parent's. Null when the start is not a node of the parent or memory runs out.
Hierarchy* HierarchyCreateSubHierarchy(Hierarchy* parent, std::int32_t startNode, std::uint32_t flags,
                                       std::int32_t maxKeyFrameSize);
Hierarchy* HierarchyDestroy(Hierarchy* hierarchy);

// Binds every node to the frame below the root frame (or the root frame) with its id; the last frame found
// depth-first wins.
Hierarchy* HierarchyAttach(Hierarchy* hierarchy);
// The same for the nodes that share node `index`'s id.
Hierarchy* HierarchyAttachFrameIndex(Hierarchy* hierarchy, std::int32_t index);
Hierarchy* HierarchyDetach(Hierarchy* hierarchy);
Hierarchy* HierarchyDetachFrameIndex(Hierarchy* hierarchy, std::int32_t index);
// The first node with the id, or -1.
std::int32_t HierarchyGetNodeIndex(const Hierarchy* hierarchy, std::int32_t nodeId);
Matrix* HierarchyGetMatrixArray(const Hierarchy* hierarchy);

// 1, or 0 without a scheme of that id; the current keyframe size is left alone.
std::int32_t HierarchySetKeyFrameScheme(Hierarchy* hierarchy, std::uint32_t schemeId);

// Whether the node flags keep the matrix stack within its size: at every node the pops so far never exceed the
// pushes so far plus one (the parent matrix), and the matrices held stay below the stack's size.
bool HierarchyNodeFlagsAreBalanced(const HierarchyNode* nodes, std::int32_t nodeCount);

std::int32_t FrameSetHierarchy(EngineFrame* frame, Hierarchy* hierarchy);
Hierarchy* FrameGetHierarchy(const EngineFrame* frame);
std::int32_t FrameSetNodeId(EngineFrame* frame, std::int32_t nodeId);
std::int32_t FrameGetNodeId(const EngineFrame* frame);

} // namespace engine
