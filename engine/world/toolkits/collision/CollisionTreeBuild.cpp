// Builds a collision tree top down: each node's triangles are split on the axis and value whose two sides promise
// the cheapest walks, trying the vertices near the median on each axis.

#include "engine/world/toolkits/collision/CollisionTreeBuild.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/math/BBox.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

namespace engine {
namespace {

// Turns a triangle list into a binary tree of axis-aligned splits in two stages. Builder
// recursively reorders its triangle entries and appends temporary nodes, choosing each split by
// estimated walk cost; Flattener then copies those nodes into the compact tree inside one
// allocated block. Each leaf is a range of the reordered entries, and CollisionTreeBuild writes
// their original indices to the map in that same order, so tree and map belong together. The
// Builder's scratch arrays are shared by the whole recursion, so a node must finish with them
// before it builds its children.
constexpr std::int32_t kMinSplitTriangles = 4;
// Limits the split values classified per axis of a node, as each one costs a pass over the node's
// triangles.
constexpr std::int32_t kMaxCandidates = 50;
// Candidates are told apart at a fiftieth of the middle vertices' spread; closer neighbours count
// as the same split.
constexpr float kBuckets = 50.0f;
// Relative to the node's longest side: below this spread only the median is tried on an axis.
constexpr float kMinSpread = 0.0001f;
// Axes up to half as long as the longest one have their cost raised, which steers splits away from
// thin directions.
constexpr float kFlatAxis = 0.5f;
constexpr std::int32_t kAxes = 3;

// The values are bits, so the AND of a triangle's three corners classifies it. SideOn has both
// bits and is neutral: below, on, on gives 1, while below and above together give 0, a triangle
// that straddles the split.
enum Side : std::uint32_t {
    SideBelow = 1,
    SideAbove = 2,
    SideOn = 3,
};

// The pointer refers to the caller's triangle data, which must outlive the build. Reordering moves
// these entries and leaves that data alone.
struct TriangleEntry {
    const std::uint16_t* vertices;
    std::uint16_t index; // in the owner's array
};

// A node of the tree while it is built: children are indices into the node list, -1 for a leaf.
struct TempNode {
    // Here 0, 1 or 2 for x, y or z; Flattener turns it into a byte offset.
    std::int32_t axis;
    std::int32_t left;
    std::int32_t right;
    float leftMaximum;
    float rightMinimum;
    std::int32_t count; // a leaf's triangles
    // Position in Builder::triangles, which is also the position in the finished map.
    std::int32_t first;
};

struct Split {
    std::int32_t axis;
    float value;
};

// The two bounds can overlap: leftMaximum is at or above the split value and rightMinimum at or
// below it, because straddling triangles go whole to one side.
struct Classified {
    std::int32_t leftCount;
    std::int32_t rightCount;
    float leftMaximum;
    float rightMinimum;
};

float Coordinate(const Vector3& v, std::int32_t axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

float& Coordinate(Vector3& v, std::int32_t axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// floor(log2 k) + 2 - 2^(floor(log2 k) + 1) / k: log2 k at powers of two, linear between them.
float WalkCost(std::int32_t k) {
    // The result equals the mean leaf depth of a balanced binary tree with k leaves: 1 gives 0, 2
    // gives 1, 3 gives (1 + 2 + 2) / 3 = 1.67 and 4 gives 2. k must be at least 1, since it is the
    // divisor.
    std::int32_t power = 0;
    while ((2 << power) <= k) {
        ++power;
    }
    return static_cast<float>(power) + 2.0f - static_cast<float>(2 << power) / static_cast<float>(k);
}

// Fill `triangles`, then call Build once on the whole range with depth 0. Afterwards the root is
// node 0 and `triangles` is in leaf order.
class Builder {
public:
    Builder(const Vector3* positions, std::int32_t numVertices) : positions_(positions), mark_(numVertices, 0) {}

    std::vector<TriangleEntry> triangles;
    std::vector<TempNode> nodes;

    // The node's index in `nodes`.
    std::int32_t Build(std::int32_t first, std::int32_t count, BBox box, std::int32_t depth) {
        CollectVertices(first, count);
        Split split{};
        // A leaf results at the depth limit, with fewer than four triangles, or when no split
        // separates them. The depth limit is what keeps the walks' fixed stacks sufficient.
        if (depth >= kCollisionTreeMaxDepth || count < kMinSplitTriangles || !ChooseSplit(first, count, box, split)) {
            nodes.push_back({0, -1, -1, 0.0f, 0.0f, count, first});
            return static_cast<std::int32_t>(nodes.size() - 1);
        }
        // ChooseSplit leaves goesLeft_ as its last candidate set it, not as the best one did, so
        // the chosen split is classified again.
        const Classified sides = Classify(first, count, split);
        // Left triangles first, in one forward pass.
        std::int32_t next = first;
        // A swap only sends an entry back to position i, which has already been visited, so the
        // flags ahead still match their triangles. With A B C D flagged right, left, right, left
        // the order becomes B D C A.
        for (std::int32_t i = first; i < first + count; ++i) {
            if (goesLeft_[static_cast<std::size_t>(i - first)]) {
                std::swap(triangles[static_cast<std::size_t>(next++)], triangles[static_cast<std::size_t>(i)]);
            }
        }
        // The node is appended before its children and kept as an index, because the recursion can
        // reallocate `nodes` and would leave a reference dangling.
        const auto self = static_cast<std::int32_t>(nodes.size());
        nodes.push_back({split.axis, -1, -1, sides.leftMaximum, sides.rightMinimum, 0, 0});
        BBox leftBox = box;
        // Only the split axis shrinks. Each child's box reaches to its own bound, so the boxes
        // overlap where straddling triangles do.
        Coordinate(leftBox.sup, split.axis) = sides.leftMaximum;
        BBox rightBox = box;
        Coordinate(rightBox.inf, split.axis) = sides.rightMinimum;
        const std::int32_t left = Build(first, sides.leftCount, leftBox, depth + 1);
        const std::int32_t right = Build(first + sides.leftCount, sides.rightCount, rightBox, depth + 1);
        // The children's indices are known only after both calls return.
        nodes[static_cast<std::size_t>(self)].left = left;
        nodes[static_cast<std::size_t>(self)].right = right;
        return self;
    }

private:
    // The vertices the node's triangles use, in vertex order.
    void CollectVertices(std::int32_t first, std::int32_t count) {
        // Expects every mark to be 0 on entry and leaves them so; Classify relies on the same
        // array.
        used_.clear();
        for (std::int32_t i = first; i < first + count; ++i) {
            for (std::int32_t k = 0; k < 3; ++k) {
                const std::uint16_t v = triangles[static_cast<std::size_t>(i)].vertices[k];
                // The mark keeps a vertex shared by several triangles from being listed twice.
                if (mark_[v] == 0) {
                    mark_[v] = 1;
                    used_.push_back(v);
                }
            }
        }
        for (std::uint16_t v : used_) {
            mark_[v] = 0;
        }
        // Gives ChooseSplit's stable sorts a fixed order for vertices with equal coordinates.
        std::sort(used_.begin(), used_.end());
    }

    // Sides of the node's vertices, then of its triangles, for a split at `split`.
    Classified Classify(std::int32_t first, std::int32_t count, const Split& split) {
        // Needs used_ to hold exactly this node's vertices, as triangle corners are looked up
        // through the marks set here.
        for (std::uint16_t v : used_) {
            const float c = Coordinate(positions_[v], split.axis);
            mark_[v] = c < split.value ? SideBelow : c > split.value ? SideAbove : SideOn;
        }
        goesLeft_.assign(static_cast<std::size_t>(count), false);
        Classified result{0, 0, 0.0f, 0.0f};
        float leftExtension = 0.0f;
        float rightExtension = 0.0f;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::uint16_t* v = triangles[static_cast<std::size_t>(first + i)].vertices;
            const std::uint32_t side = mark_[v[0]] & mark_[v[1]] & mark_[v[2]];
            bool left = side == SideBelow;
            // A straddling triangle goes to the side it reaches further into, left on a tie. Split
            // at 10, corners 8, 11 and 12 reach 2 both ways, so it goes left and raises
            // leftMaximum to 12; corners 9, 11 and 14 go right and lower rightMinimum to 9.
            if (side == 0) {
                float above = 0.0f;
                float below = 0.0f;
                for (std::int32_t k = 0; k < 3; ++k) {
                    const float offset = Coordinate(positions_[v[k]], split.axis) - split.value;
                    above = std::max(above, offset);
                    below = std::max(below, -offset);
                }
                left = above <= below;
                if (left) {
                    leftExtension = std::max(leftExtension, above);
                } else {
                    rightExtension = std::max(rightExtension, below);
                }
            }
            // A triangle with all corners on the split has side 3 and goes right.
            goesLeft_[static_cast<std::size_t>(i)] = left;
            ++(left ? result.leftCount : result.rightCount);
        }
        for (std::uint16_t v : used_) {
            mark_[v] = 0;
        }
        result.leftMaximum = split.value + leftExtension;
        result.rightMinimum = split.value - rightExtension;
        return result;
    }

    // Tries candidate values on all three axes and stores the cheapest in `best`; false if none
    // puts triangles on both sides. Uses the vertices CollectVertices gathered for this node.
    bool ChooseSplit(std::int32_t first, std::int32_t count, const BBox& box, Split& best) {
        const Vector3 extent = Vector3Sub(box.sup, box.inf);
        std::int32_t reference = 0;
        for (std::int32_t a = 1; a < kAxes; ++a) {
            if (Coordinate(extent, a) > Coordinate(extent, reference)) {
                reference = a;
            }
        }
        const float referenceExtent = Coordinate(extent, reference);
        // Everything at one point (or a box that is not a number): nothing to split.
        if (!(referenceExtent > 0.0f) || !std::isfinite(referenceExtent)) {
            return false;
        }
        float bestCost = FLT_MAX;
        const auto n = static_cast<std::int32_t>(used_.size());
        // Quartile positions in the sorted vertices: 10 vertices give q = 2, h = 5 and e = 7. e
        // stays below n, even for n = 1 where all three are 0.
        const std::int32_t q = n / 4;
        const std::int32_t h = n / 2;
        const std::int32_t e = q + h;
        for (std::int32_t axis = 0; axis < kAxes; ++axis) {
            const float ratio = Coordinate(extent, axis) / referenceExtent;
            // The penalty falls steadily to none: a ratio of 0 doubles the cost, 0.25 gives 1.33
            // and 0.5 gives 1.
            const float weight = ratio <= kFlatAxis ? 1.0f / (ratio + kFlatAxis) : 1.0f;
            std::vector<std::uint16_t>& sorted = sorted_;
            sorted = used_;
            std::stable_sort(sorted.begin(), sorted.end(), [this, axis](std::uint16_t a, std::uint16_t b) {
                return Coordinate(positions_[a], axis) < Coordinate(positions_[b], axis);
            });
            const auto at = [&](std::int32_t i) {
                return Coordinate(positions_[sorted[static_cast<std::size_t>(i)]], axis);
            };
            const float median = at(h);
            const float spread = at(e) - at(q);
            float scale = 0.0f;
            candidates_.clear();
            if (spread >= kMinSpread * referenceExtent) {
                for (std::int32_t i = q; i <= e; ++i) {
                    candidates_.push_back(at(i));
                }
                // Nearest to the median first, so the cap on evaluations drops the outermost
                // values.
                std::stable_sort(candidates_.begin(), candidates_.end(),
                                 [median](float a, float b) { return std::fabs(a - median) < std::fabs(b - median); });
                scale = kBuckets / spread;
            } else {
                // The scale stays 0 here, which puts the single candidate in bucket 0, so it is
                // evaluated.
                candidates_.push_back(median);
            }
            const float boxMinimum = Coordinate(box.inf, axis);
            const float boxMaximum = Coordinate(box.sup, axis);
            float previousBucket = -1.0f;
            std::int32_t evaluated = 0;
            for (float value : candidates_) {
                if (evaluated >= kMaxCandidates) {
                    break;
                }
                // For a spread of 10 the scale is 5, so 2.0 and 2.1 both fall in bucket 10 and the
                // second is skipped. Only the bucket evaluated last is compared.
                const float bucket = std::trunc(value * scale);
                if (bucket == previousBucket) {
                    continue;
                }
                previousBucket = bucket;
                ++evaluated;
                const Classified sides = Classify(first, count, {axis, value});
                // An empty side would repeat the same node one level down, and WalkCost cannot
                // take 0.
                if (sides.leftCount == 0 || sides.rightCount == 0) {
                    continue;
                }
                // Each side's walk cost counts by the share of the box it covers. In a box from 0
                // to 10 split at 5 with 4 triangles on each side and no overlap, that is (2 * 5 +
                // 2 * 5) / 10 = 2.
                const float cost = weight *
                                   (WalkCost(sides.leftCount) * (sides.leftMaximum - boxMinimum) +
                                    WalkCost(sides.rightCount) * (boxMaximum - sides.rightMinimum)) /
                                   (boxMaximum - boxMinimum);
                // Strictly less, so on equal cost the earlier axis and the value nearer the median
                // win.
                if (cost < bestCost) {
                    bestCost = cost;
                    best = {axis, value};
                }
            }
        }
        return bestCost < FLT_MAX;
    }

    const Vector3* positions_;
    std::vector<std::uint32_t> mark_; // per vertex: 1 while collected, then its side while classified
    std::vector<std::uint16_t> used_;
    std::vector<std::uint16_t> sorted_;
    std::vector<float> candidates_;
    // Indexed from the node's first triangle and overwritten by each Classify call.
    std::vector<bool> goesLeft_;
};

// Numbers branches and leaves separately, each from 0. The tree's arrays must already have room
// for all nodes.
struct Flattener {
    const std::vector<TempNode>& nodes;
    CollisionTree* tree;
    std::uint16_t nextBranch = 0;
    std::uint16_t nextLeaf = 0;

    // Pre-order, left subtree first; the child's type and index.
    std::pair<std::uint8_t, std::uint16_t> Place(std::int32_t index) {
        const TempNode& node = nodes[static_cast<std::size_t>(index)];
        if (node.left < 0) {
            tree->leaves[nextLeaf] = {static_cast<std::uint16_t>(node.count), static_cast<std::uint16_t>(node.first)};
            return {CollisionChildLeaf, nextLeaf++};
        }
        // The slot is taken before the recursion so that a branch's index is lower than those of
        // the branches below it, the order ValidTree demands of a stream, and the root is branch
        // 0.
        const std::uint16_t self = nextBranch++;
        const auto [leftType, leftIndex] = Place(node.left);
        const auto [rightType, rightIndex] = Place(node.right);
        tree->branches[self] = {static_cast<std::uint16_t>(node.axis * static_cast<std::int32_t>(sizeof(float))),
                                leftType,
                                rightType,
                                leftIndex,
                                rightIndex,
                                node.leftMaximum,
                                node.rightMinimum};
        return {CollisionChildBranch, self};
    }
};

} // namespace

// Needs at least one leaf, since the branch count is one less. The order is header, branches,
// leaves.
std::size_t CollisionTreeBytes(std::int32_t numLeaves) {
    return sizeof(CollisionTree) + sizeof(CollisionBranch) * static_cast<std::size_t>(numLeaves - 1) +
           sizeof(CollisionLeaf) * static_cast<std::size_t>(numLeaves);
}

// Sets only the count and the pointers into the block, which must be at least
// CollisionTreeBytes(numLeaves) long. The caller fills in the nodes.
CollisionTree* CollisionTreeInitialize(void* block, std::int32_t numLeaves) {
    auto* tree = static_cast<CollisionTree*>(block);
    auto* branches = reinterpret_cast<CollisionBranch*>(tree + 1);
    tree->numLeaves = numLeaves;
    // A single leaf has no branches, and its leaf array starts right after the header.
    tree->branches = numLeaves > 1 ? branches : nullptr;
    tree->leaves = reinterpret_cast<CollisionLeaf*>(branches + (numLeaves - 1));
    return tree;
}

// Returns one EngineMalloc block that passes to the caller. `stride` is the distance in bytes
// between triangles. Null also comes back for empty or oversized input and for a vertex index out
// of range; the map is written only on success.
CollisionTree* CollisionTreeBuild(std::int32_t numVertices, const Vector3* positions, std::int32_t numTriangles,
                                  const std::uint16_t* triangles, std::int32_t stride, std::uint16_t* map) {
    // Map entries and tree indices are 16 bits wide.
    constexpr std::int32_t kMaxTriangles = 0xFFFF;
    if (numVertices <= 0 || numTriangles <= 0 || numTriangles > kMaxTriangles || numVertices > kMaxTriangles + 1) {
        return nullptr;
    }
    try {
        Builder builder(positions, numVertices);
        builder.triangles.reserve(static_cast<std::size_t>(numTriangles));
        for (std::int32_t i = 0; i < numTriangles; ++i) {
            const auto* vertices = reinterpret_cast<const std::uint16_t*>(
                reinterpret_cast<const std::byte*>(triangles) + static_cast<std::ptrdiff_t>(i) * stride);
            for (std::int32_t k = 0; k < 3; ++k) {
                // The Builder indexes its marks and the positions with these values unchecked, so
                // they are tested before it sees them.
                if (vertices[k] >= numVertices) {
                    return nullptr;
                }
            }
            builder.triangles.push_back({vertices, static_cast<std::uint16_t>(i)});
        }
        BBox box{};
        BBoxCalculate(&box, positions, numVertices);
        builder.Build(0, numTriangles, box, 0);
        std::int32_t leaves = 0;
        // Each branch has exactly two children, so the leaf count alone fixes the size of the
        // block.
        for (const TempNode& node : builder.nodes) {
            leaves += node.left < 0 ? 1 : 0;
        }
        void* block = EngineMalloc(CollisionTreeBytes(leaves));
        if (block == nullptr) {
            return nullptr;
        }
        CollisionTree* tree = CollisionTreeInitialize(block, leaves);
        Flattener{builder.nodes, tree}.Place(0);
        // A leaf's first and count now select a run of the map, each entry naming one of the
        // caller's triangles.
        for (std::int32_t i = 0; i < numTriangles; ++i) {
            map[i] = builder.triangles[static_cast<std::size_t>(i)].index;
        }
        return tree;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace engine
