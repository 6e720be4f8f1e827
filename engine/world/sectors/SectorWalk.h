#pragma once

#include "engine/world/sectors/World.h"

namespace engine {

// The coordinate of a vector on a plane sector's axis.
inline float AxisValue(const Vector3& v, std::int32_t axis) {
    switch (axis) {
        case SectorTypePlaneX:
            return v.x;
        case SectorTypePlaneY:
            return v.y;
        default:
            return v.z;
    }
}

// Which children of a plane sector a walk goes down: `first` now (null for neither), `second` after the first's
// subtree (null for none).
struct SectorChoice {
    Sector* first;
    Sector* second;
};

// Walks the tree below `root` with a stack of kSectorStackDepth pending subtrees: `choose` picks the children of each
// plane sector, `leaf` visits each world sector reached and answers false to end the walk. The result is false then,
// and also when the tree is deeper than the stack (the walk stops there).
template <typename Choose, typename Leaf>
bool WalkSectorTree(Sector* root, Choose choose, Leaf leaf) {
    Sector* stack[kSectorStackDepth];
    std::int32_t depth = 0;
    Sector* sector = root;
    while (sector != nullptr) {
        if (sector->type != SectorTypeWorld) {
            const SectorChoice next = choose(static_cast<PlaneSector*>(sector));
            if (next.second != nullptr) {
                if (depth == kSectorStackDepth) {
                    return false;
                }
                stack[depth++] = next.second;
            }
            if (next.first != nullptr) {
                sector = next.first;
                continue;
            }
        } else if (!leaf(static_cast<WorldSector*>(sector))) {
            return false;
        }
        sector = depth > 0 ? stack[--depth] : nullptr;
    }
    return true;
}

// The world sectors a box reaches, left subtrees first: a plane sector's left child when the box's minimum lies
// below its left extent, its right child when the box's maximum lies above its right extent.
template <typename Leaf>
bool WalkSectorsInBox(Sector* root, const BBox& box, Leaf leaf) {
    return WalkSectorTree(
        root,
        [&box](PlaneSector* plane) {
            const bool left = AxisValue(box.inf, plane->type) < plane->leftExtent;
            const bool right = AxisValue(box.sup, plane->type) > plane->rightExtent;
            if (left) {
                return SectorChoice{plane->left, right ? plane->right : nullptr};
            }
            return SectorChoice{right ? plane->right : nullptr, nullptr};
        },
        leaf);
}

// Every leaf, left subtrees first.
template <typename Visit>
bool ForEachWorldSector(Sector* root, Visit visit) {
    return WalkSectorTree(
        root,
        [](PlaneSector* plane) {
            return SectorChoice{plane->left, plane->right};
        },
        visit);
}

} // namespace engine
