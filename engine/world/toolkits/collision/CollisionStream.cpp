// Collision data in a stream is trusted only once it is a tree: every count within the chunk, every branch's
// children after it (so no node is its own ancestor), each node reached once, at most the deepest tree a walk's
// stack holds, and leaves and map entries within the map and the owner's triangles. Anything else fails the read
// and leaves the owner without data.

#include "engine/world/toolkits/collision/CollisionStream.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/toolkits/collision/CollisionTreeBuild.h"

#include <bit>
#include <vector>

namespace engine {
namespace {

// Reads, writes and sizes the collision chunk attached to a geometry or a world sector. Both read
// callbacks pass their owner's triangle count to ReadData, which checks the two head counts
// against the chunk length, allocates one block, has ReadBody fill it and ValidTree accept it, and
// only then puts it in the owner's slot. CollisionStreamWrite emits the same words in the same
// order, and ChunkBytes serves both the length check and CollisionStreamGetSize, so a change of
// layout has to be made in all of them.
constexpr std::uint32_t kHeadBytes = 8;
constexpr std::uint32_t kBranchBytes = 16;
constexpr std::uint32_t kLeafBytes = 4;
constexpr std::uint32_t kMapEntryBytes = 4;
constexpr std::int32_t kMaxLeaves = 0x10000; // branch and leaf indices are 16 bits wide
constexpr std::uint32_t kShift = 16;
constexpr std::uint32_t kLow16 = 0xFFFF;
constexpr std::uint32_t kLow8 = 0xFF;

// There is one branch fewer than leaves, so leaves must be at least 1. For 3 leaves and 10 entries
// the sum is 8 + 32 + 12 + 40 = 92 bytes.
std::uint64_t ChunkBytes(std::int64_t leaves, std::int64_t entries) {
    return kHeadBytes + kBranchBytes * static_cast<std::uint64_t>(leaves - 1) +
           kLeafBytes * static_cast<std::uint64_t>(leaves) + kMapEntryBytes * static_cast<std::uint64_t>(entries);
}

// An axis is a byte offset into three floats. LineClip divides it by the float size to index an
// array of three, so with 4-byte floats an axis of 12 would index past the end.
bool ValidAxis(std::uint16_t axis) {
    return axis == 0 || axis == sizeof(float) || axis == 2 * sizeof(float);
}

// Children after their parents, every node below the root reached exactly once, no deeper than a walk can go.
bool ValidTree(const CollisionTree& tree, std::int32_t numEntries) {
    const std::int32_t branches = tree.numLeaves - 1;
    // A depth of -1 marks a branch that no parent has reached yet.
    std::vector<std::int32_t> branchDepth(static_cast<std::size_t>(branches), -1);
    std::vector<bool> leafSeen(static_cast<std::size_t>(tree.numLeaves), false);
    if (branches > 0) {
        branchDepth[0] = 0;
    }
    for (std::int32_t i = 0; i < branches; ++i) {
        const CollisionBranch& branch = tree.branches[i];
        const std::int32_t depth = branchDepth[static_cast<std::size_t>(i)];
        // Parents come before children, so whatever reaches branch i has been handled by now and
        // -1 means nothing does. A walk keeps at most one waiting node per branch on its path, so
        // limiting branch depths to kCollisionTreeMaxDepth - 1 keeps its stack large enough.
        if (depth < 0 || depth >= kCollisionTreeMaxDepth || !ValidAxis(branch.axis)) {
            return false;
        }
        for (const auto& [type, index] :
             {std::pair{branch.leftType, branch.leftIndex}, std::pair{branch.rightType, branch.rightIndex}}) {
            if (type == CollisionChildBranch) {
                // With 3 branches, branch 1 may point only to branch 2: 0 and 1 would lead back, 3
                // is outside, and a second parent of 2 finds its depth already set.
                if (index <= i || index >= branches || branchDepth[index] >= 0) {
                    return false;
                }
                branchDepth[index] = depth + 1;
            } else if (type == CollisionChildLeaf) {
                if (index >= tree.numLeaves || leafSeen[index]) {
                    return false;
                }
                leafSeen[index] = true;
            } else {
                return false;
            }
        }
    }
    for (std::int32_t i = 0; i < tree.numLeaves; ++i) {
        const CollisionLeaf& leaf = tree.leaves[i];
        // The leaf of a one-leaf tree is the root, which no branch reaches, so leafSeen does not
        // apply to it. The sum is formed as an int, where two 16-bit values cannot overflow.
        if ((branches > 0 && !leafSeen[static_cast<std::size_t>(i)]) || leaf.first + leaf.count > numEntries) {
            return false;
        }
    }
    return true;
}

// Fills the arrays that ReadData has already laid out in the block; false on a short read or a bad
// value. ValidTree comes last because it needs all branches and leaves in place.
bool ReadBody(Stream* stream, CollisionData& data, std::int32_t numLeaves, std::int32_t ownerTriangles) {
    CollisionTree& tree = *data.tree;
    for (std::int32_t i = 0; i + 1 < numLeaves; ++i) {
        std::int32_t words[4] = {};
        if (StreamReadInt32s(stream, words, kBranchBytes) == nullptr) {
            return false;
        }
        const auto kinds = static_cast<std::uint32_t>(words[0]);
        const auto children = static_cast<std::uint32_t>(words[1]);
        // The first word holds the axis in its high 16 bits, then 8 bits each for the left and
        // right type. The second holds the left index above the right one: 0x00030005 is left 3,
        // right 5. The last two are float bit patterns, so they come back bit for bit.
        tree.branches[i] = {static_cast<std::uint16_t>(kinds >> kShift),
                            static_cast<std::uint8_t>((kinds >> 8) & kLow8),
                            static_cast<std::uint8_t>(kinds & kLow8),
                            static_cast<std::uint16_t>(children >> kShift),
                            static_cast<std::uint16_t>(children & kLow16),
                            std::bit_cast<float>(words[2]),
                            std::bit_cast<float>(words[3])};
    }
    for (std::int32_t i = 0; i < numLeaves; ++i) {
        std::int32_t word = 0;
        if (StreamReadInt32s(stream, &word, kLeafBytes) == nullptr) {
            return false;
        }
        const auto packed = static_cast<std::uint32_t>(word);
        // Count above first: 0x00040010 is 4 triangles starting at map entry 16.
        tree.leaves[i] = {static_cast<std::uint16_t>(packed >> kShift), static_cast<std::uint16_t>(packed & kLow16)};
    }
    for (std::int32_t i = 0; i < data.numTriangles; ++i) {
        std::int32_t word = 0;
        if (StreamReadInt32s(stream, &word, kMapEntryBytes) == nullptr) {
            return false;
        }
        data.triangleMap[i] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(word) & kLow16);
        // Queries use map entries as triangle numbers of the owner, so for 12 triangles 11 is the
        // largest accepted.
        if (data.triangleMap[i] >= ownerTriangles) {
            return false;
        }
    }
    return ValidTree(tree, data.numTriangles);
}

// Returns the stream on success and null on failure. An empty chunk succeeds and leaves the
// owner's slot as it was.
Stream* ReadData(Stream* stream, std::uint32_t length, void* owner, std::int32_t offset, std::int32_t ownerTriangles) {
    if (length == 0) {
        return stream;
    }
    std::int32_t head[2] = {};
    // The length is tested first, so a chunk shorter than the head is refused without reading from
    // it.
    if (length < kHeadBytes || StreamReadInt32s(stream, head, kHeadBytes) == nullptr) {
        return nullptr;
    }
    const std::int32_t numLeaves = head[0];
    const std::int32_t numEntries = head[1];
    // The length must match exactly, so ReadBody consumes the whole chunk and nothing after it.
    // The limits also bound the allocation below.
    if (numLeaves < 1 || numLeaves > kMaxLeaves || numEntries < 0 || numEntries > static_cast<std::int32_t>(kLow16) ||
        ChunkBytes(numLeaves, numEntries) != length) {
        return nullptr;
    }
    const std::size_t treeBytes = CollisionTreeBytes(numLeaves);
    // One block holds the CollisionData, then the tree, then the 16-bit map, so a single free
    // releases them all if the body is refused.
    const std::size_t bytes =
        sizeof(CollisionData) + treeBytes + sizeof(std::uint16_t) * static_cast<std::size_t>(numEntries);
    auto* block = static_cast<std::byte*>(CollisionAlloc(bytes));
    if (block == nullptr) {
        return nullptr;
    }
    auto* data = reinterpret_cast<CollisionData*>(block);
    *data = {CollisionDataOneBlock, CollisionTreeInitialize(block + sizeof(CollisionData), numLeaves), numEntries,
             reinterpret_cast<std::uint16_t*>(block + sizeof(CollisionData) + treeBytes)};
    if (!ReadBody(stream, *data, numLeaves, ownerTriangles)) {
        EngineFree(block);
        return nullptr;
    }
    CollisionData*& slot = CollisionDataAt(owner, offset);
    // Earlier data is destroyed only once its replacement has been accepted; a failed read returns
    // before touching the slot.
    if (slot != nullptr) {
        CollisionDataDestroy(slot);
    }
    slot = data;
    return stream;
}

} // namespace

Stream* GeometryCollisionStreamRead(Stream* stream, std::uint32_t length, void* geometry, std::int32_t offset,
                                    std::int32_t) {
    return ReadData(stream, length, geometry, offset, static_cast<Geometry*>(geometry)->numTriangles);
}

Stream* WorldSectorCollisionStreamRead(Stream* stream, std::uint32_t length, void* sector, std::int32_t offset,
                                       std::int32_t) {
    return ReadData(stream, length, sector, offset, static_cast<WorldSector*>(sector)->numTriangles);
}

// The owner must have collision data, since it is used without a null test; CollisionStreamGetSize
// reports 0 for an owner that has none.
Stream* CollisionStreamWrite(Stream* stream, std::uint32_t, const void* owner, std::int32_t offset, std::int32_t) {
    const CollisionData* data = CollisionDataAt(owner, offset);
    const CollisionTree& tree = *data->tree;
    const std::int32_t head[2] = {tree.numLeaves, data->numTriangles};
    if (StreamWriteInt32s(stream, head, kHeadBytes) == nullptr) {
        return nullptr;
    }
    for (std::int32_t i = 0; i + 1 < tree.numLeaves; ++i) {
        const CollisionBranch& branch = tree.branches[i];
        // The mirror of the unpacking in ReadBody. The 16-bit values are widened to unsigned
        // before the shift, so a high bit never lands in the sign bit of an int.
        const std::int32_t words[4] = {
            static_cast<std::int32_t>(std::uint32_t{branch.axis} << kShift | std::uint32_t{branch.leftType} << 8 |
                                      branch.rightType),
            static_cast<std::int32_t>(std::uint32_t{branch.leftIndex} << kShift | branch.rightIndex),
            std::bit_cast<std::int32_t>(branch.leftMaximum), std::bit_cast<std::int32_t>(branch.rightMinimum)};
        if (StreamWriteInt32s(stream, words, kBranchBytes) == nullptr) {
            return nullptr;
        }
    }
    for (std::int32_t i = 0; i < tree.numLeaves; ++i) {
        const auto word =
            static_cast<std::int32_t>(std::uint32_t{tree.leaves[i].count} << kShift | tree.leaves[i].first);
        if (StreamWriteInt32s(stream, &word, kLeafBytes) == nullptr) {
            return nullptr;
        }
    }
    for (std::int32_t i = 0; i < data->numTriangles; ++i) {
        const std::int32_t word = data->triangleMap[i];
        if (StreamWriteInt32s(stream, &word, kMapEntryBytes) == nullptr) {
            return nullptr;
        }
    }
    return stream;
}

// At the largest counts ReadData accepts this is about 1.5 million bytes, well within the signed
// result.
std::int32_t CollisionStreamGetSize(const void* owner, std::int32_t offset, std::int32_t) {
    const CollisionData* data = CollisionDataAt(owner, offset);
    return data == nullptr ? 0 : static_cast<std::int32_t>(ChunkBytes(data->tree->numLeaves, data->numTriangles));
}

} // namespace engine
