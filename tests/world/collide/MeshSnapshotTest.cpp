/*
 * Checks the copy of a model's mesh that is taken from an atomic or from the first atomic of a
 * clump. The tests build small ring geometries, take a snapshot and compare its vertices and its
 * triangle lists per material. They also follow the texture's reference count, because a snapshot
 * holds the texture for as long as it lives. Geometry that lacks what a snapshot needs must give
 * null.
 */
#include "world/collide/MeshSnapshot.h"

#include "engine/core/texture/Texture.h"
#include "engine/world/material/Material.h"
#include "tests/engine/world/support/TestModels.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <gtest/gtest.h>

namespace worldtest {
namespace {

class MeshSnapshotTest : public enginetest::WorldTest {};

TEST_F(MeshSnapshotTest, TheFirstAtomicIsCopiedWithOneTriangleListPerMaterialHoldingItsTexture) {
    engine::EngineTexture* texture = engine::TextureCreate(nullptr);
    ASSERT_NE(texture, nullptr);
    engine::Material* painted = engine::MaterialCreate();
    engine::MaterialSetTexture(painted, texture);
    engine::Material* bare = engine::MaterialCreate();
    const std::uint32_t flags = engine::GeometryPositions | engine::GeometryNormals | engine::GeometryTextured;
    engine::Geometry* geometry = enginetest::MakeRingGeometry(6, flags, {painted, bare, painted});
    // The test gives up its own references here. The geometry still uses both materials, as the
    // groups checked below show.
    engine::MaterialDestroy(painted);
    engine::MaterialDestroy(bare);
    engine::Atomic* atomic = engine::AtomicCreate();
    engine::AtomicSetGeometry(atomic, geometry, 0);
    engine::GeometryDestroy(geometry);
    // Read after the materials and geometry are set up, so that any later change comes from the
    // snapshot alone.
    const std::int32_t held = texture->refCount;

    {
        const std::unique_ptr<MeshSnapshot> snapshot = MeshSnapshot::FromAtomic(atomic);
        ASSERT_NE(snapshot, nullptr);
        // The painted material is listed twice in the geometry but makes one group, so the
        // snapshot adds a single reference.
        EXPECT_EQ(texture->refCount, held + 1);
        ASSERT_EQ(snapshot->Vertices().size(), 6u);
        EXPECT_EQ(snapshot->Vertices()[2].u, 2.0f);
        EXPECT_EQ(snapshot->Vertices()[2].ny, 1.0f);
        ASSERT_EQ(snapshot->Groups().size(), 2u);
        EXPECT_EQ(snapshot->Groups()[0].texture, texture);
        // Triangle t (vertices 0, t + 1, t + 2) has material t mod 3 of the list given: painted, bare, painted.
        EXPECT_EQ(snapshot->Groups()[0].indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 3, 4, 0, 4, 5}));
        // Six vertices make four triangles. Numbers 0, 2 and 3 are painted, since 3 mod 3 is 0
        // again, and only number 1 is bare.
        EXPECT_EQ(snapshot->Groups()[1].indices, (std::vector<std::uint16_t>{0, 2, 3}));
        const float x = snapshot->Vertices()[0].x;
        snapshot->Scale(2.0f);
        EXPECT_EQ(snapshot->Vertices()[0].x, 2.0f * x);
    }
    // The snapshot went out of scope with the block above and gave its reference back.
    EXPECT_EQ(texture->refCount, held);

    engine::Clump* clump = engine::ClumpCreate();
    engine::ClumpAddAtomic(clump, atomic);
    EXPECT_NE(MeshSnapshot::FromClump(clump), nullptr);
    // The atomic now belongs to the clump and goes with it, so it is not destroyed separately.
    engine::ClumpDestroy(clump);
    engine::TextureDestroy(texture);
}

TEST_F(MeshSnapshotTest, GeometriesWithoutNormalsCoordinatesOrTrianglesGiveNoSnapshot) {
    engine::Atomic* atomic = engine::AtomicCreate();
    // An atomic that has no geometry yet gives null as well.
    EXPECT_EQ(MeshSnapshot::FromAtomic(atomic), nullptr);
    engine::Geometry* plain = enginetest::MakeRingGeometry(4, engine::GeometryPositions, {});
    engine::AtomicSetGeometry(atomic, plain, 0);
    engine::GeometryDestroy(plain);
    EXPECT_EQ(MeshSnapshot::FromAtomic(atomic), nullptr);
    engine::AtomicDestroy(atomic);

    // The test model lists its plain atomics first.
    engine::Clump* model = enginetest::MakeTestModel();
    // The first atomic decides: a plain one gives null whatever atomics follow it.
    EXPECT_EQ(MeshSnapshot::FromClump(model), nullptr);
    engine::ClumpDestroy(model);
}

} // namespace
} // namespace worldtest
