/*
 * Tests the way from loose triangles to a finished mesh header. A MeshBuild collects triangles
 * with their materials, and MeshHeaderCreateFromBuild sorts them into one mesh per material. The
 * tests read the result back as plain vectors or as the bytes written to a stream. Others cover
 * the growth of a build, header serials, the choice of strip builder and the mapping between mesh
 * flags and primitive types.
 */
#include "engine/core/base/EngineInstance.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/mesh/StripBuilders.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <vector>

namespace enginetest {
namespace {

using engine::Material;
using engine::MeshBuild;
using engine::MeshHeader;

// One input triangle: three vertex indices and a material, which may be null.
struct Triangle {
    Material* material;
    std::uint16_t a, b, c;
};

class MeshBuilderTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        opaque = engine::MaterialCreate();
        translucent = engine::MaterialCreate();
        // An alpha below 255 is what makes this material count as translucent and sort after the
        // opaque one.
        translucent->color.alpha = 200;
    }
    void TearDown() override {
        engine::MaterialDestroy(opaque);
        engine::MaterialDestroy(translucent);
    }

    // Sizes the build to the exact number of triangles, so it never has to grow. Creating the
    // header uses up the build, so it is not destroyed here; the caller destroys the header.
    static MeshHeader* Build(const std::vector<Triangle>& triangles) {
        MeshBuild* build = engine::MeshBuildCreate(static_cast<std::uint32_t>(triangles.size()));
        for (const Triangle& t : triangles) {
            engine::MeshBuildAddTriangle(build, t.material, t.a, t.b, t.c);
        }
        return engine::MeshHeaderCreateFromBuild(build, 0);
    }

    // Each mesh as its material and its indices.
    static std::vector<std::pair<Material*, std::vector<std::uint16_t>>> Meshes(MeshHeader* header) {
        std::vector<std::pair<Material*, std::vector<std::uint16_t>>> meshes;
        const engine::Mesh* mesh = engine::MeshHeaderMeshes(header);
        for (std::uint16_t i = 0; i < header->numMeshes; ++i, ++mesh) {
            meshes.push_back({mesh->material, {mesh->indices, mesh->indices + mesh->numIndices}});
        }
        return meshes;
    }

    Material* opaque = nullptr;
    Material* translucent = nullptr;
};

TEST_F(MeshBuilderTest, AnEmptyBuildGivesTheSharedEmptyHeader) {
    MeshHeader* header = engine::MeshHeaderCreateFromBuild(engine::MeshBuildCreate(0), 0);
    EXPECT_EQ(header, engine::MeshHeaderEmpty());
    EXPECT_EQ(header->numMeshes, 0);
    // Destroying the shared header reports success but must leave it usable, as the next check
    // shows.
    EXPECT_EQ(engine::MeshHeaderDestroy(header), 1);
    EXPECT_EQ(engine::MeshHeaderEmpty()->numMeshes, 0);
}

TEST_F(MeshBuilderTest, MeshesListTrianglesInMaterialOrder) {
    struct Case {
        const char* name;
        std::vector<Triangle> triangles;
        std::vector<std::pair<Material*, std::vector<std::uint16_t>>> meshes;
    };
    // Given by name: the materials are made in SetUp.
    Material* o = opaque;
    Material* t = translucent;
    // In the last case B shares vertex 2 with A and has to wait for the next pass, while C shares
    // nothing and goes straight after A. That turns A, B, C into A, C, B.
    const Case cases[] = {
        {"one material gives one mesh of every triangle", {{o, 0, 1, 2}, {o, 3, 4, 5}}, {{o, {0, 1, 2, 3, 4, 5}}}},
        {"translucent after opaque, no material first",
         {{t, 0, 1, 2}, {o, 3, 4, 5}, {nullptr, 6, 7, 8}},
         {{nullptr, {6, 7, 8}}, {o, {3, 4, 5}}, {t, {0, 1, 2}}}},
        {"triangles sharing no vertex in a pass: A, B, C becomes A, C, B",
         {{o, 0, 1, 2}, {o, 2, 3, 4}, {o, 5, 6, 7}},
         {{o, {0, 1, 2, 5, 6, 7, 2, 3, 4}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshHeader* header = Build(c.triangles);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(Meshes(header), c.meshes);
        // Meshes are plain triangle lists here, so nothing is saved by sharing: three indices for
        // each triangle.
        EXPECT_EQ(header->totalIndices, 3 * c.triangles.size());
        engine::MeshHeaderDestroy(header);
    }
}

TEST_F(MeshBuilderTest, AFullBuildGrowsByOneTriangle) {
    MeshBuild* build = engine::MeshBuildCreate(4);
    // The fifth triangle exceeds the capacity of 4, which becomes 5 and is not doubled. The
    // triangles are degenerate, which does not matter since no header is built from them.
    for (std::uint16_t i = 0; i < 5; ++i) {
        engine::MeshBuildAddTriangle(build, opaque, i, i, i);
    }
    EXPECT_EQ(build->capacity, 5u);
    engine::MeshBuildDestroy(build);
}

TEST_F(MeshBuilderTest, ARebuiltHeaderNeverTakesAnOldSerial) {
    MeshHeader* first = Build({{opaque, 0, 1, 2}});
    // Copied now, because the header is destroyed on the next line.
    const std::uint32_t serial = first->serial;
    engine::MeshHeaderDestroy(first);
    // Past the 65,536 headers that a 16-bit serial would wrap after.
    for (std::uint32_t i = 0; i < 0x10000; ++i) {
        engine::MeshHeaderNextSerial();
    }
    MeshHeader* rebuilt = Build({{opaque, 0, 1, 2}});
    // After 65,536 steps a 16-bit counter would be back where it was and could hand out the same
    // serial for a different header.
    EXPECT_NE(rebuilt->serial, serial);
    EXPECT_GT(rebuilt->serial, 0xFFFFu);
    engine::MeshHeaderDestroy(rebuilt);
}

TEST_F(MeshBuilderTest, ANullStripBuilderSelectsTheDefault) {
    engine::MeshSetStripBuilder(nullptr, reinterpret_cast<void*>(7));
    engine::StripBuilder builder = nullptr;
    // Starts as non-null, so the null found below proves that the getter wrote it and that the 7
    // passed with the null builder was dropped.
    void* data = reinterpret_cast<void*>(1);
    engine::MeshGetStripBuilder(&builder, &data);
    EXPECT_EQ(builder, engine::StripBuildDefault);
    EXPECT_EQ(data, nullptr);
}

TEST_F(MeshBuilderTest, MeshKindsMapToPrimitiveTypesAndBack) {
    // Each flag value stands for one kind of mesh, and 0 means a triangle list.
    const std::pair<std::uint32_t, std::uint8_t> pairs[] = {{0x0, 3}, {0x1, 4}, {0x2, 5},
                                                            {0x4, 1}, {0x8, 2}, {0x10, 6}};
    for (const auto& [flags, primitive] : pairs) {
        // The unindexed flag says nothing about the kind and must be ignored; the way back returns
        // the flags without it.
        EXPECT_EQ(engine::MeshFlagsToPrimitive(flags | engine::MeshUnindexed), primitive);
        EXPECT_EQ(engine::MeshPrimitiveToFlags(primitive), flags);
    }
    // 0x3 combines 0x1 and 0x2, which is no single kind, so there is no primitive for it.
    EXPECT_EQ(engine::MeshFlagsToPrimitive(0x3), 0);
}

TEST_F(MeshBuilderTest, AMaterialOutsideTheOwnersListIsWrittenAsIndexZero) {
    MeshHeader* header = Build({{opaque, 0, 1, 2}, {translucent, 3, 4, 5}});
    engine::MaterialList list{};
    engine::MaterialListInitialize(&list);
    // Appended twice so that entries 0 and 1 both match; only then does the written index show
    // which one is chosen.
    engine::MaterialListAppendMaterial(&list, opaque);
    engine::MaterialListAppendMaterial(&list, opaque);
    // 12 bytes of header and 8 for each of two meshes make 28. The second form adds 4 for each of
    // six indices, 52 in all.
    EXPECT_EQ(engine::MeshHeaderStreamGetSize(header, true), 12 + 8 * 2);
    EXPECT_EQ(engine::MeshHeaderStreamGetSize(header, false), 12 + 8 * 2 + 4 * 6);
    const std::string bytes =
        WrittenBytes([&](engine::Stream* stream) { engine::MeshHeaderStreamWrite(header, false, stream, &list); });
    // The opaque mesh names the last entry holding its material; the translucent one, in no list, 0.
    EXPECT_EQ(bytes[12 + 4], 1);
    // The second mesh record follows the header, the first record and its three 4-byte indices, so
    // its material index is at 12 + 8 + 12 + 4 = 36. Only the low byte is compared.
    EXPECT_EQ(bytes[12 + 8 + 12 + 4], 0);
    engine::MaterialListDeinitialize(&list);
    engine::MeshHeaderDestroy(header);
}

} // namespace
} // namespace enginetest
