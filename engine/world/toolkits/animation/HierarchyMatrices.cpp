// The pose as node matrices: each node's keyframe as a matrix relative to its parent node, times the parent's
// matrix, into the matrix array and, as the flags ask, the bound frames.

#include "engine/core/base/EngineInstance.h"
#include "engine/core/frame/Frame.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"

#include <array>

namespace engine {
namespace {

// The world matrix of the root frame's parent from the modelling matrices alone, whatever the cached world
// matrices say; identity without a parent or when matrices are to be relative to it.
Matrix ParentMatrix(const Hierarchy* hierarchy) {
    const EngineFrame* root = hierarchy->rootFrame;
    if (root == nullptr || root->parent == nullptr || (hierarchy->flags & HierarchyLocalSpaceMatrices) != 0) {
        return kMatrixIdentity;
    }
    Matrix parent = root->parent->modelling;
    for (const EngineFrame* above = root->parent->parent; above != nullptr; above = above->parent) {
        Matrix product{};
        MatrixMultiply(&product, &parent, &above->modelling);
        parent = product;
    }
    return parent;
}

// The frames' world matrices are written here, so their tree is listed only for its objects to be told.
void ListForObjectsOnly(const Hierarchy* hierarchy) {
    if (hierarchy->rootFrame == nullptr) {
        return;
    }
    EngineFrame* top = hierarchy->rootFrame->root;
    if ((top->privateFlags & (FrameDirtyWorld | FrameDirtyObjects)) == 0) {
        LinkInsertAfter(engineInstance->dirtyFrames, top->dirtyLink);
        top->privateFlags |= FrameDirtyObjects;
    }
}

class MatrixStack {
public:
    void Push(const Matrix& matrix) {
        if (depth_ < kHierarchyMatrixStackSize) {
            matrices_[static_cast<std::size_t>(depth_++)] = matrix;
        }
    }
    // False when empty: node flags read from files are checked, so only a caller's own flags get here.
    bool Pop(Matrix& matrix) {
        if (depth_ == 0) {
            return false;
        }
        matrix = matrices_[static_cast<std::size_t>(--depth_)];
        return true;
    }

private:
    // Left unset: only what was pushed is read.
    std::array<Matrix, kHierarchyMatrixStackSize> matrices_;
    std::int32_t depth_ = 0;
};

} // namespace

std::int32_t HierarchyUpdateMatrices(Hierarchy* hierarchy) {
    if (hierarchy == nullptr || hierarchy->keyFrameToMatrix == nullptr) {
        return 0;
    }
    const std::uint32_t flags = hierarchy->flags;
    const bool modelling = (flags & HierarchyUpdateModellingMatrices) != 0;
    const bool world = (flags & HierarchyUpdateWorldMatrices) != 0;
    Matrix parent = ParentMatrix(hierarchy);
    MatrixStack stack;
    stack.Push(parent);
    if (world) {
        ListForObjectsOnly(hierarchy);
    }
    for (std::int32_t i = 0; i < hierarchy->nodeCount; ++i) {
        const HierarchyNode& node = hierarchy->nodes[i];
        if ((node.flags & HierarchyPushParentMatrix) != 0) {
            stack.Push(parent);
        }
        Matrix local = kMatrixIdentity;
        hierarchy->keyFrameToMatrix(&local, HierarchyKeyFrame(hierarchy, HierarchyInterpolated, i));
        if (node.frame != nullptr && modelling) {
            node.frame->modelling = local;
            if (!world) {
                FrameMarkDirty(node.frame);
            }
        }
        Matrix nodeMatrix{};
        MatrixMultiply(&nodeMatrix, &local, &parent);
        if (node.frame != nullptr && world) {
            node.frame->world = nodeMatrix;
            node.frame->privateFlags |= FrameChangedObjects;
        }
        if ((flags & HierarchyNoMatrices) == 0 && hierarchy->matrixArray != nullptr) {
            hierarchy->matrixArray[i] = nodeMatrix;
        }
        if ((node.flags & HierarchyPopParentMatrix) == 0 || !stack.Pop(parent)) {
            parent = nodeMatrix;
        }
    }
    return 1;
}

} // namespace engine
