/*
 * Walks a collision tree without recursion and hands each leaf that a line or a box may touch to a
 * callback. At a branch the walk goes on with one child and, if the other is needed too, puts that
 * on a fixed stack to be taken up after a leaf. The line walk also clips the line to each child's
 * side of the split, using slopes worked out once for the whole line. Both walks return false only
 * when the callback stops them.
 */
#include "engine/world/sectors/SectorWalk.h"
#include "engine/world/toolkits/collision/Intersection.h"

namespace engine {
namespace {

struct NodeRef {
    std::uint8_t type;
    std::uint16_t index;
};

// A subtree still to be visited, with the part of the line that can touch it.
struct PendingLine {
    NodeRef node;
    Vector3 start;
    Vector3 end;
};

// A one-leaf tree has no branches, so its walk starts at the leaf.
NodeRef Root(const CollisionTree* tree) {
    return tree->numLeaves > 1 ? NodeRef{CollisionChildBranch, 0} : NodeRef{CollisionChildLeaf, 0};
}

// Indices outside the tree end a walk: trees built here and trees read are checked, this only keeps a walk of
// anything else inside its arrays.
bool Inside(const CollisionTree* tree, NodeRef node) {
    // Branches number one less than leaves: with 4 leaves, branch 2 is the last one inside.
    return node.type == CollisionChildLeaf ? node.index < tree->numLeaves : node.index + 1 < tree->numLeaves;
}

} // namespace

// For each axis, the change of the next two axes, cyclically, per unit along it: a delta of (2, 4,
// 6) gives 2 and 3 for x. An axis without movement keeps zeros, which avoids dividing by 0.
LineSlopes LineSlopesOf(const Vector3& delta) {
    LineSlopes slopes{};
    const float d[3] = {delta.x, delta.y, delta.z};
    for (std::int32_t a = 0; a < 3; ++a) {
        if (d[a] != 0.0f) {
            slopes.perAxis[a][0] = d[(a + 1) % 3] / d[a];
            slopes.perAxis[a][1] = d[(a + 2) % 3] / d[a];
        }
    }
    return slopes;
}

// `axis` is a byte offset, as in a branch. From the origin with slopes of (2, 4, 6), clipping x at
// 1 gives (1, 2, 3).
Vector3 LineClip(const Vector3& from, const LineSlopes& slopes, std::int32_t axis, float value) {
    const std::int32_t a = axis / static_cast<std::int32_t>(sizeof(float));
    float p[3] = {from.x, from.y, from.z};
    const float run = value - p[a];
    p[(a + 1) % 3] += run * slopes.perAxis[a][0];
    p[(a + 2) % 3] += run * slopes.perAxis[a][1];
    // Stored directly, so the point lies exactly on the plane with no rounding.
    p[a] = value;
    return {p[0], p[1], p[2]};
}

// `slopes` must describe the direction from start to end. Clipping keeps that direction, so they
// hold for every piece.
bool CollisionTreeForAllLineLeaves(const CollisionTree* tree, const Vector3& start, const Vector3& end,
                                   const LineSlopes& slopes, CollisionLeafCallback callback, void* context) {
    PendingLine stack[kCollisionTreeMaxDepth];
    std::int32_t depth = 0;
    PendingLine current{Root(tree), start, end};
    for (;;) {
        if (!Inside(tree, current.node)) {
            return true;
        }
        if (current.node.type == CollisionChildLeaf) {
            const CollisionLeaf& leaf = tree->leaves[current.node.index];
            if (!callback(leaf.count, leaf.first, context)) {
                return false;
            }
            if (depth == 0) {
                return true;
            }
            current = stack[--depth];
            continue;
        }
        const CollisionBranch& branch = tree->branches[current.node.index];
        const NodeRef left{branch.leftType, branch.leftIndex};
        const NodeRef right{branch.rightType, branch.rightIndex};
        const Vector3& a = current.start;
        const Vector3& b = current.end;
        const float aa = AxisValue(a, branch.axis);
        const float ba = AxisValue(b, branch.axis);
        const float l = branch.leftMaximum;
        const float r = branch.rightMinimum;
        // Wholly below the right side's minimum, so only the left child can be touched; the next
        // test is its mirror.
        if (aa < r && ba < r) {
            current.node = left;
            continue;
        }
        if (aa >= l && ba >= l) {
            current.node = right;
            continue;
        }
        // Both children are needed. With l = 6 and r = 4, a line from 0 to 10 gives the left child
        // 0 to 6 and the right child 4 to 10. A cut is made only where the ends lie on different
        // sides of the plane.
        PendingLine lower{left, a, b};
        if (!(aa < l && ba < l)) {
            const Vector3 cut = LineClip(a, slopes, branch.axis, l);
            lower = aa < l ? PendingLine{left, a, cut} : PendingLine{left, cut, b};
        }
        PendingLine upper{right, a, b};
        if (!(aa >= r && ba >= r)) {
            const Vector3 cut = LineClip(a, slopes, branch.axis, r);
            upper = aa >= r ? PendingLine{right, a, cut} : PendingLine{right, cut, b};
        }
        const bool startLow = aa < l;
        const bool startHigh = aa >= r;
        // The child holding the start goes first, so leaves near the start tend to come earlier.
        // If the start lies in the overlap of both, the direction along the axis decides.
        const bool lowerFirst = startLow && (!startHigh || ba > aa);
        if (depth == kCollisionTreeMaxDepth) {
            return true;
        }
        // a and b refer into current, so both pieces are complete before it is overwritten.
        stack[depth++] = lowerFirst ? upper : lower;
        current = lowerFirst ? lower : upper;
    }
}

// Visits left children before right ones, whatever the box.
bool CollisionTreeForAllBoxLeaves(const CollisionTree* tree, const BBox& box, CollisionLeafCallback callback,
                                  void* context) {
    NodeRef stack[kCollisionTreeMaxDepth];
    std::int32_t depth = 0;
    NodeRef current = Root(tree);
    for (;;) {
        if (!Inside(tree, current)) {
            return true;
        }
        if (current.type == CollisionChildLeaf) {
            const CollisionLeaf& leaf = tree->leaves[current.index];
            if (!callback(leaf.count, leaf.first, context)) {
                return false;
            }
            if (depth == 0) {
                return true;
            }
            current = stack[--depth];
            continue;
        }
        const CollisionBranch& branch = tree->branches[current.index];
        // With leftMaximum 6 and rightMinimum 4, a box from 6 to 8 takes only the right child, 1
        // to 3 only the left, and 5 to 7 both.
        if (branch.leftMaximum <= AxisValue(box.inf, branch.axis)) {
            current = {branch.rightType, branch.rightIndex};
            continue;
        }
        if (AxisValue(box.sup, branch.axis) >= branch.rightMinimum) {
            if (depth == kCollisionTreeMaxDepth) {
                return true;
            }
            stack[depth++] = {branch.rightType, branch.rightIndex};
        }
        current = {branch.leftType, branch.leftIndex};
    }
}

} // namespace engine
