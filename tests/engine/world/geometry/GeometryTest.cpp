/*
 * Builds small geometries, changes them through the engine calls and reads the struct fields back
 * to pin the rules those calls keep. The tests share no geometry: each one makes its own and gives
 * up its own reference at the end with GeometryDestroy. The rules covered run from the meaning of
 * the format flags, through reference counts, morph targets and locks, to instancing and
 * transforms.
 */
#include "engine/world/mesh/Mesh.h"
#include "tests/engine/world/support/TestModels.h"
#include "tests/engine/world/support/WorldTestFixture.h"

namespace enginetest {
namespace {

using engine::Geometry;

class GeometryTest : public WorldTest {};

TEST_F(GeometryTest, TheSetCountComesFromTheFormatBitsFirst) {
    struct Case {
        std::uint32_t flags;
        std::int32_t sets;
        std::uint32_t textureFlags;
    };
    // The first row sets both texture bits and a count of 3 from bit 16 upwards: the count wins
    // and only Textured2 survives. With a count of zero the texture bits decide, giving two sets
    // for Textured2 and one for Textured.
    const Case cases[] = {
        {engine::GeometryTextured | engine::GeometryTextured2 | (3u << 16), 3, engine::GeometryTextured2},
        {engine::GeometryTextured2, 2, engine::GeometryTextured2},
        {engine::GeometryTextured, 1, engine::GeometryTextured},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Geometry* geometry = engine::GeometryCreate(3, 1, c.flags);
        ASSERT_NE(geometry, nullptr);
        EXPECT_EQ(geometry->numTexCoordSets, c.sets);
        EXPECT_EQ(geometry->flags & (engine::GeometryTextured | engine::GeometryTextured2), c.textureFlags);
        EXPECT_EQ(geometry->triangles[0].material, -1);
        engine::GeometryDestroy(geometry);
    }
    // Eight pointers hold the sets: a ninth is refused.
    EXPECT_EQ(engine::GeometryCreate(3, 1, 9u << 16), nullptr);
}

TEST_F(GeometryTest, TheBoundingSphereIsEnlargedByAThousandth) {
    Geometry* geometry = MakePointGeometry();
    const engine::Sphere& sphere = geometry->morphTargets[0].sphere;
    EXPECT_EQ(sphere.centre.x, 0.0f);
    EXPECT_EQ(sphere.centre.y, 0.0f);
    // The farthest vertex lies 1 from the centre, so the stored radius is 1 x 1.001.
    EXPECT_FLOAT_EQ(sphere.radius, 1.001f);
    for (std::int32_t v = 0; v < 4; ++v) {
        geometry->morphTargets[0].positions[v] = {5.0f, 5.0f, 5.0f};
    }
    engine::Sphere same{};
    engine::MorphTargetCalcBoundingSphere(&geometry->morphTargets[0], &same);
    // The enlargement is a factor and not an added margin: with all four vertices on one point the
    // radius stays exactly 0, where adding a thousandth would give 0.001.
    EXPECT_EQ(same.radius, 0.0f);
    EXPECT_EQ(same.centre.x, 5.0f);
    engine::GeometryDestroy(geometry);
}

TEST_F(GeometryTest, TheLastReferenceFreesIt) {
    Geometry* geometry = MakeRingGeometry(5, engine::GeometryPositions, {});
    const engine::Vector3 position = geometry->morphTargets[0].positions[1];
    // Creation already counts as one reference, so two more make three, and the two destroys that
    // follow bring the count back to one. The reads after them need the geometry and its arrays
    // still alive.
    engine::GeometryAddRef(geometry);
    engine::GeometryAddRef(geometry);
    engine::GeometryDestroy(geometry);
    engine::GeometryDestroy(geometry);
    EXPECT_EQ(geometry->refCount, 1);
    EXPECT_EQ(geometry->morphTargets[0].positions[1].x, position.x);
    EXPECT_EQ(geometry->triangles[2].vertex[2], 4);
    engine::GeometryDestroy(geometry); // the sanitizer sees a leak or a second free
}

TEST_F(GeometryTest, NewMorphTargetsKeepTheFirstOnesData) {
    Geometry* geometry = MakeRingGeometry(10, engine::GeometryPositions | engine::GeometryNormals, {});
    const engine::Vector3 position = geometry->morphTargets[0].positions[9];
    geometry->morphTargets[0].normals[9] = {0.0f, 0.0f, 1.0f};
    // The return value is the index of the first new target: one existed at index 0, so the two
    // new ones take 1 and 2.
    EXPECT_EQ(engine::GeometryAddMorphTargets(geometry, 2), 1);
    ASSERT_EQ(geometry->numMorphTargets, 3);
    EXPECT_EQ(geometry->morphTargets[0].positions[9].x, position.x);
    EXPECT_EQ(geometry->morphTargets[0].positions[9].z, position.z);
    EXPECT_EQ(geometry->morphTargets[0].normals[9].z, 1.0f);
    EXPECT_EQ(geometry->morphTargets[2].parent, geometry);
    // This value marks the last target. Removing index 1 closes the gap, so the mark must turn up
    // at index 1 afterwards.
    geometry->morphTargets[2].positions[9] = {7.0f, 7.0f, 7.0f};
    ASSERT_NE(engine::GeometryRemoveMorphTarget(geometry, 1), nullptr);
    EXPECT_EQ(geometry->morphTargets[1].positions[9].x, 7.0f);
    EXPECT_EQ(geometry->morphTargets[0].normals[9].z, 1.0f);
    engine::GeometryDestroy(geometry);
}

TEST_F(GeometryTest, LockingTrianglesDropsTheMeshHeaderUntilUnlock) {
    Geometry* geometry = MakeRingGeometry(5, engine::GeometryPositions, {});
    ASSERT_NE(geometry->meshHeader, nullptr);
    // The mesh header is built from triangles, so locking only vertex data leaves it in place.
    engine::GeometryLock(geometry, engine::GeometryLockPositions | engine::GeometryLockNormals);
    EXPECT_NE(geometry->meshHeader, nullptr);
    engine::GeometryLock(geometry, engine::GeometryLockTriangles);
    EXPECT_EQ(geometry->meshHeader, nullptr);
    ASSERT_NE(engine::GeometryUnlock(geometry), nullptr);
    // The ring of 5 vertices has 3 triangles, and 3 x 3 gives the 9 indices of the header rebuilt
    // by the unlock.
    EXPECT_EQ(geometry->meshHeader->totalIndices, 9u);
    engine::GeometryDestroy(geometry);
}

TEST_F(GeometryTest, OnlyAOneTargetGeometryIsInstanced) {
    Geometry* geometry = MakeRingGeometry(4, engine::GeometryPositions, {});
    engine::Atomic* atomic = engine::AtomicCreate();
    engine::AtomicSetGeometry(atomic, geometry, 0);
    engine::GeometryAddMorphTarget(geometry);
    // With two targets the call returns 0 and must leave the native flag clear. Once the second
    // target is removed, the same call succeeds and sets it.
    EXPECT_EQ(engine::GeometryInstance(geometry, atomic), 0);
    EXPECT_EQ(geometry->flags & engine::GeometryNative, 0u);
    engine::GeometryRemoveMorphTarget(geometry, 1);
    EXPECT_EQ(engine::GeometryInstance(geometry, atomic), 1);
    EXPECT_NE(geometry->flags & engine::GeometryNative, 0u);
    engine::AtomicDestroy(atomic);
    engine::GeometryDestroy(geometry);
}

TEST_F(GeometryTest, ATransformMovesPositionsAndTheSphere) {
    Geometry* geometry = MakePointGeometry();
    engine::Matrix matrix = engine::kMatrixIdentity;
    // The first vertex starts at x = 1 and the sphere's centre at 0, so this offset takes them to
    // 11 and 10.
    const engine::Vector3 offset{10.0f, 0.0f, 0.0f};
    engine::MatrixTranslate(&matrix, &offset, engine::MatrixCombineReplace);
    ASSERT_EQ(engine::GeometryTransform(geometry, &matrix), geometry);
    EXPECT_EQ(geometry->morphTargets[0].positions[0].x, 11.0f);
    EXPECT_EQ(geometry->morphTargets[0].sphere.centre.x, 10.0f);
    // The transform leaves the position lock flag set, which marks the positions as changed until
    // an unlock.
    EXPECT_NE(geometry->lockFlags & engine::GeometryLockPositions, 0);
    engine::GeometryDestroy(geometry);
}

} // namespace
} // namespace enginetest
