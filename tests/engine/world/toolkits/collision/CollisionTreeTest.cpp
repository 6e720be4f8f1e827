/*
 * Checks the collision trees built over the triangles of geometries and world sectors, and their
 * form in a stream. Trees come from the builder or from chunk bodies written out word by word,
 * which replace the collision chunk of a good geometry before it is read back. A walk over the
 * finished tree proves its structure: bounds, leaf order, depth and a complete triangle map.
 * Broken bodies must make the whole geometry fail to read.
 */
#include "engine/world/sectors/SectorTree.h"
#include "engine/world/toolkits/collision/Collision.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/toolkits/support/ModelToolkitsTest.h"
#include "tests/engine/world/toolkits/support/TestShapes.h"

#include <algorithm>
#include <numeric>

namespace enginetest {
namespace {

using engine::CollisionBranch;
using engine::CollisionData;
using engine::CollisionTree;
using engine::Geometry;

class CollisionTreeTest : public ModelToolkitsTest {
protected:
    // Every leaf's triangles lie within the values of the branches above it, the leaves cover the map in order,
    // and no leaf lies deeper than the walks' stacks allow.
    static void ExpectSoundTree(const CollisionData& data, const Geometry& geometry) {
        const CollisionTree& tree = *data.tree;
        // Counts the map entries of the leaves seen so far. Going left before right, a leaf must
        // start exactly where the one before it ended.
        std::int32_t covered = 0;
        std::int32_t deepest = 0;
        // A limit set by one branch on the way down to the current leaf.
        struct Bound {
            std::int32_t axis;
            float value;
            bool upper; // nothing may lie above it
        };
        std::vector<Bound> bounds;
        // A lambda can't name itself, so it is passed to itself as `self` for the recursion.
        const auto visit = [&](auto&& self, std::uint8_t type, std::uint16_t index, std::int32_t depth) -> void {
            deepest = std::max(deepest, depth);
            if (type == engine::CollisionChildLeaf) {
                const engine::CollisionLeaf& leaf = tree.leaves[index];
                EXPECT_EQ(leaf.first, covered);
                covered += leaf.count;
                for (std::int32_t i = leaf.first; i < leaf.first + leaf.count; ++i) {
                    const engine::GeometryTriangle& t = geometry.triangles[data.triangleMap[i]];
                    for (const std::uint16_t v : t.vertex) {
                        const engine::Vector3& p = geometry.morphTargets[0].positions[v];
                        for (const Bound& b : bounds) {
                            // The axis is 0, 4 or 8 for x, y or z, the byte offsets of three
                            // floats in a row.
                            const float c = b.axis == 0 ? p.x : b.axis == 4 ? p.y : p.z;
                            EXPECT_TRUE(b.upper ? c <= b.value : c >= b.value);
                        }
                    }
                }
                return;
            }
            const CollisionBranch& branch = tree.branches[index];
            // The two sides may overlap, since a triangle crossing the split goes to one side
            // whole and stretches it. A gap between them is not expected.
            EXPECT_LE(branch.rightMinimum, branch.leftMaximum);
            // `bounds` works as a stack with one entry for each branch on the path. The entry
            // holds the left side's upper limit, is swapped for the right side's lower limit, and
            // is removed on the way back, so a leaf is tested against its own ancestors alone.
            bounds.push_back({branch.axis, branch.leftMaximum, true});
            self(self, branch.leftType, branch.leftIndex, depth + 1);
            bounds.back() = {branch.axis, branch.rightMinimum, false};
            self(self, branch.rightType, branch.rightIndex, depth + 1);
            bounds.pop_back();
        };
        // A single leaf has no branch above it and the branch array is null, so the walk starts at
        // the leaf.
        if (tree.numLeaves == 1) {
            visit(visit, engine::CollisionChildLeaf, 0, 0);
        } else {
            visit(visit, engine::CollisionChildBranch, 0, 0);
        }
        EXPECT_EQ(covered, data.numTriangles);
        EXPECT_LE(deepest, engine::kCollisionTreeMaxDepth);
        // Coverage alone would let a map such as 0, 1, 1, 3 through. Sorted, the map must equal 0,
        // 1, 2, 3 and so on, which proves that no triangle is missing or doubled.
        std::vector<std::uint16_t> map(data.triangleMap, data.triangleMap + data.numTriangles);
        std::sort(map.begin(), map.end());
        std::vector<std::uint16_t> all(map.size());
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(map, all);
    }
};

TEST_F(CollisionTreeTest, ThreeTrianglesMakeOneLeafInTwentyFourBytes) {
    Geometry* fan = MakeFanGeometry(3);
    ASSERT_EQ(engine::GeometryBuildCollisionData(fan), fan);
    const CollisionData* data = engine::GeometryGetCollisionData(fan);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->tree->numLeaves, 1);
    EXPECT_EQ(data->tree->branches, nullptr);
    const std::string bytes = WrittenGeometry(fan);
    const std::size_t body = ChunkBody(bytes, engine::kCollisionPluginId);
    // The size field stands 8 bytes before the body. Six words make the 24 bytes: leaf count,
    // triangle count, one leaf and three map entries.
    ASSERT_EQ(WordAt(bytes, body - 8), 24u);
    EXPECT_EQ(WordAt(bytes, body), 1u);
    EXPECT_EQ(WordAt(bytes, body + 4), 3u);
    // A leaf word has the count in its upper half and the first map entry in its lower half, here
    // 3 and 0.
    EXPECT_EQ(WordAt(bytes, body + 8), 3u << 16);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(WordAt(bytes, body + 12 + 4 * i), i);
    }
    // Without data the geometry carries no collision chunk.
    Geometry* plain = MakeFanGeometry(3);
    // ChunkBody gives the length of the bytes when the chunk is not there.
    EXPECT_EQ(ChunkBody(WrittenGeometry(plain), engine::kCollisionPluginId), WrittenGeometry(plain).size());
    engine::GeometryDestroy(plain);
    engine::GeometryDestroy(fan);
}

TEST_F(CollisionTreeTest, AGridBuildsTheSameSoundTreeEveryTimeAndStreamsUnchanged) {
    Geometry* grid = MakeGridGeometry(24, 1.5f);
    ASSERT_EQ(engine::GeometryBuildCollisionData(grid), grid);
    const CollisionData* data = engine::GeometryGetCollisionData(grid);
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->tree->numLeaves, 64);
    // Built data lacks the one-block flag and data read from a stream has it, as checked further
    // down.
    EXPECT_EQ(data->flags & engine::CollisionDataOneBlock, 0u);
    ExpectSoundTree(*data, *grid);
    const std::string first = WrittenGeometry(grid);
    ASSERT_EQ(engine::GeometryBuildCollisionData(grid), grid);
    // Building again on the same geometry must give the same bytes, so the builder may not depend
    // on the earlier data or on chance.
    EXPECT_EQ(WrittenGeometry(grid), first);

    Geometry* read = ReadGeometry(first);
    ASSERT_NE(read, nullptr);
    const CollisionData* readData = engine::GeometryGetCollisionData(read);
    ASSERT_NE(readData, nullptr);
    EXPECT_EQ(readData->flags & engine::CollisionDataOneBlock, engine::CollisionDataOneBlock);
    ExpectSoundTree(*readData, *read);
    EXPECT_EQ(WrittenGeometry(read), first);
    engine::GeometryDestroy(read);
    engine::GeometryDestroy(grid);
}

TEST_F(CollisionTreeTest, TrianglesAtOnePointStayInOneLeaf) {
    Geometry* point = MakeFanGeometry(40);
    // With all vertices at one point no plane can part the triangles, so the builder has to stop
    // at one leaf of 40 instead of splitting on without end.
    for (std::int32_t v = 0; v < point->numVertices; ++v) {
        point->morphTargets[0].positions[v] = {2.0f, 3.0f, 4.0f};
    }
    ASSERT_EQ(engine::GeometryBuildCollisionData(point), point);
    const CollisionData* data = engine::GeometryGetCollisionData(point);
    EXPECT_EQ(data->tree->numLeaves, 1);
    EXPECT_EQ(data->tree->leaves[0].count, 40);
    // A geometry without triangles has nothing to build and fails nothing.
    Geometry* empty = engine::GeometryCreate(3, 0, engine::GeometryPositions);
    EXPECT_EQ(engine::GeometryBuildCollisionData(empty), empty);
    EXPECT_EQ(engine::GeometryGetCollisionData(empty), nullptr);
    engine::GeometryDestroy(empty);
    engine::GeometryDestroy(point);
}

TEST_F(CollisionTreeTest, ATriangleInTheSplitPlaneGoesRight) {
    // Two columns of triangles at x = 0 and x = 10, and one lying in the plane x = 5 between them: the only split
    // worth making is at 5.
    Geometry* geometry = engine::GeometryCreate(15, 5, engine::GeometryPositions);
    engine::Vector3* p = geometry->morphTargets[0].positions;
    // Triangle t lies flat at xs[t] and reaches from t to t + 1 in z; in y all five cover the same
    // range, so y can't part them.
    const float xs[5] = {0.0f, 0.0f, 5.0f, 10.0f, 10.0f};
    for (std::int32_t t = 0; t < 5; ++t) {
        const float x = xs[t];
        const float z = static_cast<float>(t);
        p[3 * t] = {x, 0.0f, z};
        p[3 * t + 1] = {x, 1.0f, z};
        p[3 * t + 2] = {x, 0.0f, z + 1.0f};
        engine::TriangleSetVertexIndices(geometry, &geometry->triangles[t], static_cast<std::uint16_t>(3 * t),
                                         static_cast<std::uint16_t>(3 * t + 1), static_cast<std::uint16_t>(3 * t + 2));
    }
    ASSERT_EQ(engine::GeometryBuildCollisionData(geometry), geometry);
    const CollisionData* data = engine::GeometryGetCollisionData(geometry);
    ASSERT_EQ(data->tree->numLeaves, 2);
    const CollisionBranch& root = data->tree->branches[0];
    EXPECT_EQ(root.axis, 0);
    EXPECT_EQ(root.leftMaximum, 5.0f);
    EXPECT_EQ(root.rightMinimum, 5.0f);
    // The counts show which side the middle triangle took: 2 on the left are the ones at x = 0,
    // and 3 on the right are the one at 5 and the two at 10.
    EXPECT_EQ(data->tree->leaves[root.leftIndex].count, 2);
    EXPECT_EQ(data->tree->leaves[root.rightIndex].count, 3);
    ExpectSoundTree(*data, *geometry);
    engine::GeometryDestroy(geometry);
}

// The words of a collision chunk: n, m, then 4 per branch, 1 per leaf, 1 per map entry.
std::string Words(std::initializer_list<std::uint32_t> words) {
    std::string bytes(4 * words.size(), '\0');
    std::size_t at = 0;
    for (std::uint32_t w : words) {
        SetWordAt(bytes, at, w);
        at += 4;
    }
    return bytes;
}

// Packs the first word of a branch: the axis in the upper half, then a byte for each child's type,
// where 1 is a leaf and 2 a branch. Kinds(4, 2, 1) is 0x40201.
std::uint32_t Kinds(std::uint32_t axis, std::uint32_t left, std::uint32_t right) {
    return axis << 16 | left << 8 | right;
}

TEST_F(CollisionTreeTest, OnlyWholeTreesOverTheOwnersTrianglesAreRead) {
    Geometry* fan = MakeFanGeometry(4);
    engine::GeometryBuildCollisionData(fan);
    const std::string good = WrittenGeometry(fan);
    const std::uint32_t f0 = 0;
    const std::uint32_t f1 = 0x3F800000; // 1.0f
    // Two leaves of two triangles under one branch on x.
    const std::string sound = Words({2, 4, Kinds(0, 1, 1), 0 << 16 | 1, f1, f0, 2 << 16 | 0, 2 << 16 | 2, 0, 1, 2, 3});
    Geometry* read = ReadGeometry(WithSubChunkBody(good, engine::kCollisionPluginId, sound));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(engine::GeometryGetCollisionData(read)->tree->numLeaves, 2);
    engine::GeometryDestroy(read);

    // A chain of branches, each with a leaf on its left: 32 is as deep as a walk goes, 33 one level deeper.
    const auto chainOf = [&](std::uint32_t branches) {
        // The map is empty and the leaves all have a count of 0, so depth is the one thing that
        // tells the two chains apart.
        std::string chain = Words({branches + 1, 0});
        for (std::uint32_t i = 0; i < branches; ++i) {
            const bool last = i + 1 == branches;
            // Branch i has leaf i on its left and branch i + 1 on its right. The last branch has a
            // leaf there instead, whose index equals the number of branches.
            chain += Words({Kinds(0, 1, last ? 1 : 2), i << 16 | (last ? branches : i + 1), f1, f0});
        }
        for (std::uint32_t i = 0; i <= branches; ++i) {
            chain += Words({0});
        }
        return chain;
    };
    const std::string chain = chainOf(33);
    const std::string shallow = chainOf(32);
    read = ReadGeometry(WithSubChunkBody(good, engine::kCollisionPluginId, shallow));
    ASSERT_NE(read, nullptr);
    // 32 branches carry 33 leaves.
    EXPECT_EQ(engine::GeometryGetCollisionData(read)->tree->numLeaves, 33);
    engine::GeometryDestroy(read);

    // The fan has four triangles, so map entries run from 0 to 3 and 4 is out of range. Three
    // leaves bring two branches; in the case of the branch that is its own child, branch 0 names
    // index 0 as its left branch, which a walk would follow for ever. In the leaf reached twice
    // both indices are 0, so leaf 1 is never reached. Axis 2 is none of 0, 4 and 8.
    const struct {
        const char* what;
        std::string body;
    } broken[] = {
        {"no leaves", Words({0, 0})},
        {"more leaves than the chunk holds", Words({1000, 4, 4 << 16, 0, 1, 2, 3})},
        {"a map longer than the chunk", Words({1, 9, 4 << 16, 0, 1, 2, 3})},
        {"a chunk ending inside the map", Words({1, 4, 4 << 16, 0, 1, 2})},
        {"a map entry beyond the triangles", Words({1, 4, 4 << 16, 0, 1, 2, 4})},
        {"a leaf beyond the map", Words({1, 4, 5 << 16, 0, 1, 2, 3})},
        {"a branch that is its own child", Words({3, 4, Kinds(0, 2, 1), 0 << 16 | 0, f1, f0, Kinds(0, 1, 1),
                                                  1 << 16 | 2, f1, f0, 2 << 16, 1 << 16 | 2, 1 << 16 | 3, 0, 1, 2, 3})},
        {"a leaf reached twice", Words({2, 4, Kinds(0, 1, 1), 0, f1, f0, 2 << 16, 2 << 16 | 2, 0, 1, 2, 3})},
        {"an unknown child type", Words({2, 4, Kinds(0, 1, 3), 1, f1, f0, 2 << 16, 2 << 16 | 2, 0, 1, 2, 3})},
        {"an unknown axis", Words({2, 4, Kinds(2, 1, 1), 1, f1, f0, 2 << 16, 2 << 16 | 2, 0, 1, 2, 3})},
        {"a tree deeper than a walk can go", chain},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.what);
        // A bad collision chunk fails the whole geometry and leaves an error pending, instead of
        // giving a geometry without collision data.
        EXPECT_EQ(ReadGeometry(WithSubChunkBody(good, engine::kCollisionPluginId, c.body)), nullptr);
        EXPECT_NE(PendingError(), 0);
    }
    engine::GeometryDestroy(fan);
}

TEST_F(CollisionTreeTest, SectorsWithoutPolygonsAreLeftAloneAndTheOriginMovesTheSplits) {
    // The upper corner comes first, then the lower one.
    const engine::BBox everywhere{{100.0f, 100.0f, 100.0f}, {-100.0f, -100.0f, -100.0f}};
    engine::EngineWorld* world = engine::WorldCreate(&everywhere);
    auto* grid = static_cast<engine::WorldSector*>(world->root);
    engine::WorldSector* empty = engine::WorldSectorCreate(&everywhere);
    // The world's first sector moves under a plane at x = 50, with the empty sector on the other
    // side, so the world holds one sector with polygons and one without.
    world->root = engine::PlaneSectorCreate(engine::SectorTypePlaneX, 50.0f, grid, empty, 50.0f, 50.0f);
    FillSectorWithGrid(grid, 0.0f, 8, 2.0f);
    EXPECT_FALSE(engine::WorldHasCollisionData(world));
    ASSERT_EQ(engine::WorldBuildCollisionData(world, nullptr), world);
    // The world counts as having collision data although one sector has none, because that sector
    // has no polygons to build from. Building for it directly also succeeds and stores nothing.
    EXPECT_TRUE(engine::WorldHasCollisionData(world));
    EXPECT_TRUE(engine::WorldSectorHasCollisionData(grid));
    EXPECT_FALSE(engine::WorldSectorHasCollisionData(empty));
    EXPECT_EQ(engine::WorldSectorBuildCollisionData(empty, nullptr), empty);
    EXPECT_EQ(engine::WorldSectorGetCollisionData(empty), nullptr);

    // A copy, not a reference: the translation below changes the values in the tree, and the old
    // ones are needed for comparison.
    const CollisionBranch before = engine::WorldSectorGetCollisionData(grid)->tree->branches[0];
    // The builder chooses the split axis, so the origin is moved by 3 along whichever axis the
    // root uses. Split values are then taken relative to the new origin: a split at 5 would become
    // 2.
    world->origin = {before.axis == 0 ? 3.0f : 0.0f, before.axis == 4 ? 3.0f : 0.0f, before.axis == 8 ? 3.0f : 0.0f};
    EXPECT_TRUE(engine::WorldTranslateCollisionData(world));
    const CollisionBranch& after = engine::WorldSectorGetCollisionData(grid)->tree->branches[0];
    EXPECT_EQ(after.leftMaximum, before.leftMaximum - 3.0f);
    EXPECT_EQ(after.rightMinimum, before.rightMinimum - 3.0f);

    EXPECT_EQ(engine::WorldDestroyCollisionData(world), world);
    EXPECT_FALSE(engine::WorldHasCollisionData(world));
    engine::WorldDestroy(world);
}

} // namespace
} // namespace enginetest
