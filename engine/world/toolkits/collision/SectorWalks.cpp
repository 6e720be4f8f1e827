/*
 * Finds the parts of a world a primitive can reach, first among the plane sectors of the world's
 * tree and then among the polygon runs of one sector's packed tree. The walks written out here are
 * loops over a fixed local stack: the child to go on with stays in hand and its sibling waits on
 * the stack. Line walks cut the segment at each split it crosses, so every pending entry carries
 * its own piece, while box and sphere walks only decide which children are in range. A false from
 * a visitor leaves the walk at once and is passed on as its result.
 */
#include "engine/world/toolkits/collision/SectorWalks.h"

#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/SectorWalk.h"
#include "engine/world/toolkits/collision/WorldIntersections.h"

#include <algorithm>

namespace engine {
namespace {

// A packed tree holds at most this many bytes, so node numbers stay below 128.
constexpr std::int32_t kPackedTreeBytes = 384;
// Byte 0 holds the branch bit and the count, byte 1 the split vertex of a branch, byte 2 the first
// polygon of the node's run.
constexpr std::int32_t kPackedNodeBytes = 3;
constexpr std::uint8_t kBranchBit = 0x80;
constexpr std::uint8_t kBranchCountMask = 0x1F;
constexpr std::uint8_t kLeafCountMask = 0x7F;
constexpr std::int32_t kAxisShift = 5;
constexpr std::int32_t kAxisMask = 0x3;
constexpr std::int32_t kAxes = 3;

// A node decoded by ReadNode; `axis` and `split` are filled in for a branch only.
struct PackedNode {
    bool branch;
    std::int32_t axis; // a byte offset, as a plane sector's
    float split;
    std::int32_t count;
    std::int32_t first;
};

// Node 127 is the last one accepted, as (127 + 1) * 3 = 384; node 0 does not exist, which lets a
// walk use 0 for "no next node".
bool InPackedTree(std::int32_t node) {
    return node >= 1 && (node + 1) * kPackedNodeBytes <= kPackedTreeBytes;
}

// False for a node outside the tree or one whose split vertex the sector does not have.
bool ReadNode(const WorldSector* sector, std::int32_t number, PackedNode& node) {
    // Walks compute child numbers without a check of their own, up to 2 * 127 + 1 = 255, so the
    // range has to be tested before any byte is read.
    if (!InPackedTree(number)) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(sector->collisionTree) + number * kPackedNodeBytes;
    node.branch = (bytes[0] & kBranchBit) != 0;
    node.first = bytes[2];
    if (!node.branch) {
        node.count = bytes[0] & kLeafCountMask;
        return true;
    }
    // For a first byte of 0xA3 the top bit marks a branch, (0xA3 >> 5) & 3 gives axis 1 (byte
    // offset 4, the y component), and the low five bits give a count of 3.
    const std::int32_t axis = (bytes[0] >> kAxisShift) & kAxisMask;
    if (axis >= kAxes || bytes[1] >= sector->numVertices) {
        return false;
    }
    node.axis = axis * static_cast<std::int32_t>(sizeof(float));
    node.count = bytes[0] & kBranchCountMask;
    // The split is a coordinate of one of the sector's own vertices, looked up at each visit, so
    // changing that vertex moves the split as well.
    node.split = AxisValue(sector->positions[bytes[1]], node.axis);
    return true;
}

// Sums the squared gap on each axis, 0 where the point lies within the box's range: x = 5 against
// a range of -1 to 2 adds 3 * 3 = 9. Comparing it with a squared radius needs no square root.
float SquaredDistanceToBox(const Vector3& p, const BBox& box) {
    float sum = 0.0f;
    for (std::int32_t axis = 0; axis < kAxes * static_cast<std::int32_t>(sizeof(float)); axis += sizeof(float)) {
        const float v = AxisValue(p, axis);
        const float low = AxisValue(box.inf, axis);
        const float high = AxisValue(box.sup, axis);
        const float d = v < low ? low - v : v > high ? v - high : 0.0f;
        sum += d * d;
    }
    return sum;
}

// The writable partner of AxisValue, used to narrow a box at a plane; an axis that is neither X
// nor Y selects z.
float& AxisRef(Vector3& v, std::int32_t axis) {
    return axis == SectorTypePlaneX ? v.x : axis == SectorTypePlaneY ? v.y : v.z;
}

} // namespace

bool WalkSectorsInBox(Sector* root, const BBox& box, SectorVisit visit, void* context) {
    return WalkSectorTree(
        root,
        [&box](PlaneSector* plane) {
            // The left child ends below leftExtent and the right one begins at rightExtent, and
            // the two may overlap. With leftExtent 10 and rightExtent 8, a box from 9 to 9.5 goes
            // to both, one from 3 to 7 to the left only, and one from 10 to 12 to the right only.
            if (AxisValue(box.inf, plane->type) >= plane->leftExtent) {
                return SectorChoice{plane->right, nullptr};
            }
            return SectorChoice{plane->left,
                                AxisValue(box.sup, plane->type) >= plane->rightExtent ? plane->right : nullptr};
        },
        [visit, context](WorldSector* sector) { return visit(sector, context); });
}

bool WalkSectorsInSphere(Sector* root, const BBox& worldBox, const Sphere& sphere, SectorVisit visit, void* context) {
    struct Pending {
        Sector* sector;
        BBox box;
    };
    Pending stack[kWorldWalkStack];
    std::int32_t depth = 0;
    Pending current{root, worldBox};
    const float reach = sphere.radius * sphere.radius;
    for (;;) {
        // Tested when an entry is taken up, not when it is pushed. A null child or a box out of
        // reach falls through to the next pending entry.
        if (current.sector != nullptr && SquaredDistanceToBox(sphere.centre, current.box) <= reach) {
            if (current.sector->type != SectorTypeWorld) {
                const auto* plane = static_cast<PlaneSector*>(current.sector);
                if (depth == kWorldWalkStack) {
                    return false;
                }
                // The right child's box must be copied before current.box is narrowed for the left
                // child, or it would inherit the left child's upper bound.
                Pending right{plane->right, current.box};
                AxisRef(right.box.inf, plane->type) = plane->rightExtent;
                stack[depth++] = right;
                current.sector = plane->left;
                AxisRef(current.box.sup, plane->type) = plane->leftExtent;
                continue;
            }
            if (!visit(static_cast<WorldSector*>(current.sector), context)) {
                return false;
            }
        }
        if (depth == 0) {
            return true;
        }
        current = stack[--depth];
    }
}

bool WalkAtomicSectors(Atomic* atomic, SectorVisit visit, void* context) {
    struct Walk {
        SectorVisit visit;
        void* context;
        // Starts true, so an atomic for which no sector is visited counts as a completed walk.
        bool goOn;
    } walk{visit, context, true};
    AtomicForAllWorldSectors(
        atomic,
        [](WorldSector* sector, void* data) -> WorldSector* {
            auto& w = *static_cast<Walk*>(data);
            w.goOn = w.visit(sector, w.context);
            return w.goOn ? sector : nullptr;
        },
        &walk);
    return walk.goOn;
}

// Each entry pairs a subtree with the piece of the segment inside its range. Where the children's
// ranges overlap, the pieces do too: from 0 to 20 with leftExtent 10 and rightExtent 8, the left
// child gets 0 to 10 and the right one 8 to 20.
bool WorldForAllSectorsOnLine(EngineWorld* world, const Vector3& start, const Vector3& end, const LineSlopes& slopes,
                              SectorOnLineCallback callback, void* context) {
    struct Pending {
        Sector* sector;
        Vector3 start;
        Vector3 end;
    };
    Pending stack[kWorldWalkStack];
    std::int32_t depth = 0;
    Pending current{world->root, start, end};
    for (;;) {
        if (current.sector == nullptr) {
            return true;
        }
        if (current.sector->type == SectorTypeWorld) {
            if (!callback(static_cast<WorldSector*>(current.sector), current.start, current.end, context)) {
                return false;
            }
            if (depth == 0) {
                return true;
            }
            current = stack[--depth];
            continue;
        }
        const auto* plane = static_cast<PlaneSector*>(current.sector);
        // These refer into `current`, so both pieces have to be built before `current` is
        // overwritten at the end of the loop.
        const Vector3& a = current.start;
        const Vector3& b = current.end;
        const float aa = AxisValue(a, plane->type);
        const float ba = AxisValue(b, plane->type);
        const float l = plane->leftExtent;
        const float r = plane->rightExtent;
        if (aa < r && ba < r) {
            current.sector = plane->left;
            continue;
        }
        if (aa >= l && ba >= l) {
            current.sector = plane->right;
            continue;
        }
        Pending lower{plane->left, a, b};
        // At this point one end lies below leftExtent. If the other does not, the cut replaces
        // that other end; the ends then differ on this axis, so the slopes are usable, and those
        // of the whole line fit every piece.
        if (!(aa < l && ba < l)) {
            const Vector3 cut = LineClip(a, slopes, plane->type, l);
            lower = aa < l ? Pending{plane->left, a, cut} : Pending{plane->left, cut, b};
        }
        Pending upper{plane->right, a, b};
        if (!(aa >= r && ba >= r)) {
            const Vector3 cut = LineClip(a, slopes, plane->type, r);
            upper = aa >= r ? Pending{plane->right, a, cut} : Pending{plane->right, cut, b};
        }
        // Nearer child first. A start in the overlap belongs to both ranges, so the direction
        // decides: rising along the axis takes the left child first, falling the right one.
        const bool lowerFirst = aa < l && (aa < r || ba > aa);
        if (depth == kWorldWalkStack) {
            return false;
        }
        stack[depth++] = lowerFirst ? upper : lower;
        current = lowerFirst ? lower : upper;
    }
}

bool PackedTreeForAllOnLine(const WorldSector* sector, const Vector3& start, const Vector3& end,
                            const LineSlopes& slopes, PolygonRunTest test, void* context) {
    struct Pending {
        std::int32_t node;
        Vector3 start;
        Vector3 end;
    };
    // Node numbers end at 127, which makes seven levels, and each level leaves at most one sibling
    // pending, so this stack never fills.
    Pending stack[kWorldWalkStack];
    std::int32_t depth = 0;
    Pending current{1, start, end};
    for (;;) {
        PackedNode node{};
        if (!ReadNode(sector, current.node, node)) {
            return true;
        }
        // A branch can carry polygons of its own; they are tested before either child.
        if (node.count > 0 && !test(node.count, node.first, context)) {
            return false;
        }
        if (node.branch) {
            const float aa = AxisValue(current.start, node.axis);
            const float ba = AxisValue(current.end, node.axis);
            const std::int32_t low = 2 * current.node;
            const std::int32_t high = low + 1;
            const bool startHigh = aa >= node.split;
            // Only a segment with its ends on different sides needs both children. From node 5, a
            // segment starting low goes on to node 10 with its near part, while node 11 waits with
            // the rest.
            if (startHigh != (ba >= node.split)) {
                if (depth == kWorldWalkStack) {
                    return true;
                }
                const Vector3 cut = LineClip(current.start, slopes, node.axis, node.split);
                // The far piece takes the old end, so it has to be stored before current.end is
                // moved to the cut.
                stack[depth++] = {startHigh ? low : high, cut, current.end};
                current.end = cut;
            }
            current.node = startHigh ? high : low;
            continue;
        }
        if (depth == 0) {
            return true;
        }
        current = stack[--depth];
    }
}

// The box is the same for every node, so the stack holds bare node numbers. The next node is
// chosen before the current node's own run is tested.
bool PackedTreeForAllInBox(const WorldSector* sector, const BBox& box, PolygonRunTest test, void* context) {
    std::int32_t stack[kWorldWalkStack];
    std::int32_t depth = 0;
    std::int32_t number = 1;
    for (;;) {
        PackedNode node{};
        if (!ReadNode(sector, number, node)) {
            return true;
        }
        std::int32_t next = 0;
        if (node.branch) {
            const float low = AxisValue(box.inf, node.axis);
            const float high = AxisValue(box.sup, node.axis);
            // A box flat on the split itself may touch polygons on either side: both children.
            if (low < node.split || high <= node.split) {
                next = 2 * number;
                // With the split at 5, a box from 2 to 5 takes the left child only, 2 to 7 takes
                // both, and a flat 5 to 5 takes both through the second condition.
                if ((high > node.split || low >= node.split) && depth < kWorldWalkStack) {
                    stack[depth++] = next + 1;
                }
            } else {
                next = 2 * number + 1;
            }
        } else if (depth > 0) {
            next = stack[--depth];
        }
        if (node.count > 0 && !test(node.count, node.first, context)) {
            return false;
        }
        if (next == 0) {
            return true;
        }
        number = next;
    }
}

} // namespace engine
