/*
 * Checks the steps that turn geometries and world sectors into the vertices, mesh records and
 * render states that are drawn. The plain tests hand one function a made-up header, colour or
 * sector and compare the values it writes. Tests of a whole geometry go through Fill, which wraps
 * it in an atomic and fills a vertex array; the atomic stays in the fixture, so a test can change
 * it and call further steps on the same vertices. Some outputs are prefilled with values that
 * cannot be right, so that a step which writes nothing is noticed.
 */
#include "engine/world/pipelines/InstanceFill.h"

#include "engine/core/base/RenderStateIds.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/pipelines/InstancePackets.h"

#include "engine/world/atomic/Atomic.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/material/Material.h"
#include "engine/world/sectors/World.h"
#include "tests/engine/world/support/HandMadeMeshHeader.h"
#include "tests/engine/world/support/TestModels.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using namespace engine;

TEST(InstancePrimitiveCountTest, CountsWholePrimitivesAndNeverWraps) {
    // The counts follow the primitive: 9 list indices make 9 / 3 = 3 triangles and 10 line indices
    // 10 / 2 = 5 lines, while a strip or fan spends two indices before its first triangle (10 give
    // 8, 5 give 3) and a polyline spends one (4 give 3).
    struct Case {
        std::uint32_t type;
        std::uint32_t indices;
        std::uint32_t expected;
    };
    for (const Case& c :
         {Case{PrimitiveTriangleList, 9, 3}, Case{PrimitiveTriangleStrip, 10, 8}, Case{PrimitiveLineList, 10, 5},
          Case{PrimitivePolyline, 4, 3}, Case{PrimitiveTriangleFan, 5, 3}, Case{PrimitivePointList, 4, 4},
          // Code 0 draws nothing (its divisor is 0), and so does a type beyond the table.
          Case{0, 9, 0}, Case{7, 9, 0},
          // Too few indices for one strip, fan or line: none, not billions.
          Case{PrimitiveTriangleStrip, 1, 0}, Case{PrimitiveTriangleFan, 0, 0}, Case{PrimitivePolyline, 0, 0}}) {
        EXPECT_EQ(InstancePrimitiveCount(c.type, c.indices), c.expected) << c.type << " with " << c.indices;
    }
}

TEST(InstanceColorTest, ModulationShiftsByEightBitsSoFullAlphaDropsTo254) {
    // Red is 200 x 128 >> 8 = 100 (0x64), green 50 (0x32), blue 25 (0x19), and alpha 255 x 255 >>
    // 8 = 254 (0xFE). The result is packed with alpha in the top byte, then red, green and blue.
    EXPECT_EQ(InstanceModulateColor({200, 100, 50, 255}, {128, 128, 128, 255}), 0xFE643219u);
    EXPECT_EQ(InstanceModulateColor({255, 255, 255, 255}, kMaterialWhite), 0xFEFEFEFEu);
    EXPECT_EQ(InstancePackColor({0x11, 0x22, 0x33, 0x44}), 0x44112233u);
}

TEST(InstanceMeshRecordsTest, IndexedMeshesAreRebasedToTheirLowestVertex) {
    HandMadeMeshHeader header(MeshTriangleList, {{7, 5, 9}, {}, {2, 3, 4, 4, 3, 2}});
    std::vector<D3D7InstanceMesh> records(3);
    // Room for the 3 + 0 + 6 indices of the meshes; the filler 0xAAAA would show up in the
    // comparison below if a place were left unwritten.
    std::vector<std::uint16_t> indices(9, 0xAAAA);
    InstanceBuildMeshRecords(header.Get(), records.data(), indices.data());
    // The lowest index of {7, 5, 9} is 5 and the highest 9, so the range holds 9 - 5 + 1 = 5
    // vertices and the indices become 2, 0, 4.
    EXPECT_EQ(records[0].firstVertex, 5u);
    EXPECT_EQ(records[0].numVertices, 5u);
    EXPECT_EQ(records[0].indices, indices.data());
    // The empty mesh has no range to rebase to: nothing to draw.
    EXPECT_EQ(records[1].numIndices, 0u);
    EXPECT_EQ(records[1].numVertices, 0u);
    EXPECT_EQ(records[1].indices, nullptr);
    EXPECT_EQ(records[2].firstVertex, 2u);
    EXPECT_EQ(records[2].numVertices, 3u);
    // The empty mesh takes no indices, so the third mesh starts right after the three of the
    // first.
    EXPECT_EQ(records[2].indices, indices.data() + 3);
    EXPECT_EQ(indices, (std::vector<std::uint16_t>{2, 0, 4, 0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(records[2].sourceMesh, MeshHeaderMeshes(header.Get()) + 2);
}

TEST(InstanceMeshRecordsTest, UnindexedMeshesFollowEachOther) {
    HandMadeMeshHeader header(MeshTriangleStrip | MeshUnindexed, {{0, 0, 0, 0}, {0, 0, 0}});
    std::vector<D3D7InstanceMesh> records(2);
    InstanceBuildMeshRecords(header.Get(), records.data(), nullptr);
    // Without indices a mesh owns a run of vertices as long as its index count, so the second
    // starts at 0 + 4 = 4.
    EXPECT_EQ(records[0].firstVertex, 0u);
    EXPECT_EQ(records[0].numVertices, 4u);
    EXPECT_EQ(records[1].firstVertex, 4u);
    EXPECT_EQ(records[1].numVertices, 3u);
    EXPECT_EQ(records[1].indices, nullptr);
}

// Keeps the atomic made by Fill alive until the test ends, because the geometry's lifetime then
// hangs on it.
class InstanceFillTest : public WorldTest {
protected:
    void TearDown() override {
        // Tests that never call Fill have no atomic. One that exists must go before the base
        // fixture shuts down what it was made with.
        if (atomic_ != nullptr) {
            AtomicDestroy(atomic_);
        }
        WorldTest::TearDown();
    }

    // Takes over the caller's reference to the geometry. Call it once per test: a second call
    // would overwrite atomic_, and TearDown would destroy just the later atomic.
    std::vector<InstanceVertex> Fill(Geometry* geometry) {
        atomic_ = AtomicCreate();
        AtomicSetGeometry(atomic_, geometry, 0);
        // The atomic holds the geometry from here on, which is why the lines below and the tests
        // may still use the pointer.
        GeometryDestroy(geometry);
        std::vector<InstanceVertex> vertices(static_cast<std::size_t>(geometry->numVertices));
        InstanceFillVertices(vertices.data(), atomic_, geometry);
        return vertices;
    }

    Atomic* atomic_ = nullptr;
};

TEST_F(InstanceFillTest, WithoutPreLitColoursEveryVertexIsOpaqueBlack) {
    const auto vertices = Fill(MakeRingGeometry(4, GeometryPositions | GeometryTextured, {}));
    for (const InstanceVertex& vertex : vertices) {
        EXPECT_EQ(vertex.color, 0xFF000000u);
        EXPECT_EQ(vertex.normal.y, 0.0f) << "no normals: zero";
    }
    // The ring's texture coordinates count up with the vertex: u is the vertex number and v is 0.
    EXPECT_EQ(vertices[3].u, 3.0f);
    EXPECT_EQ(vertices[3].v, 0.0f);
}

TEST_F(InstanceFillTest, PreLitColoursAreModulatedByTheLastMeshThatNamesThem) {
    Material* grey = MaterialCreate();
    grey->color = {128, 128, 128, 255};
    Material* white = MaterialCreate();
    const auto vertices =
        Fill(MakeRingGeometry(4, GeometryPositions | GeometryPreLit | GeometryModulateMaterialColor, {grey, white}));
    // The materials are needed until the fill has read their colours, so they are released only
    // after it.
    MaterialDestroy(grey);
    MaterialDestroy(white);
    // Vertex 1 is only in the grey triangle (0, 1, 2), vertex 3 only in the white one (0, 2, 3).
    EXPECT_EQ(vertices[1].color, InstanceModulateColor({40, 128, 64, 255}, {128, 128, 128, 255}));
    // Vertices 0 and 2 belong to both triangles, so their colour depends on the order of the
    // meshes; the two checked here have one possible material each.
    EXPECT_EQ(vertices[3].color, InstanceModulateColor({120, 128, 64, 255}, kMaterialWhite));
}

TEST_F(InstanceFillTest, MorphTargetsBlendAndAnEndOutsideFallsBackToTheFirst) {
    Geometry* geometry = MakeRingGeometry(4, GeometryPositions | GeometryNormals, {});
    GeometryAddMorphTarget(geometry);
    for (std::int32_t v = 0; v < 4; ++v) {
        // The second target is the first scaled by 5, so a quarter of the way gives 0.75 x 1 +
        // 0.25 x 5 = 2 times the first position.
        geometry->morphTargets[1].positions[v] = Vector3Scale(geometry->morphTargets[0].positions[v], 5.0f);
        geometry->morphTargets[1].normals[v] = {1.0f, 0.0f, 0.0f};
    }
    auto vertices = Fill(geometry);
    const Vector3 first = geometry->morphTargets[0].positions[0];
    atomic_->interpolation = {0, 0, 1, 1.0f, 1.0f, 0.25f};
    InstanceInterpolateMorphTargets(vertices.data(), atomic_, geometry);
    EXPECT_FLOAT_EQ(vertices[0].position.x, first.x * 2.0f);
    EXPECT_FLOAT_EQ(vertices[0].normal.x, 0.25f);
    EXPECT_FLOAT_EQ(vertices[0].normal.y, 0.75f) << "not renormalised";
    // Only targets 0 and 1 exist, so 2 is one past the end. The same vertices are written again
    // and must show the first target, with nothing left of the blend before.
    atomic_->interpolation.endMorphTarget = 2;
    InstanceInterpolateMorphTargets(vertices.data(), atomic_, geometry);
    EXPECT_FLOAT_EQ(vertices[0].position.x, first.x);
    EXPECT_FLOAT_EQ(vertices[0].normal.y, 1.0f);
}

TEST(InstanceSectorFillTest, NormalsAreBytesIn128thsAndZeroWithoutThem) {
    std::vector<Vector3> positions{{1.0f, 2.0f, 3.0f}};
    std::vector<std::uint32_t> normals{0x00C08040}; // x 64, y -128, z -64
    std::vector<Rgba> colors{{10, 20, 30, 40}};
    WorldSector sector{};
    sector.positions = positions.data();
    sector.normals = normals.data();
    sector.preLitColors = colors.data();
    sector.numVertices = 1;
    InstanceVertex vertex{};
    // Prefilled so that a normal left untouched cannot pass for a computed one; the second call
    // below needs this to prove that zero is really written.
    vertex.normal = {9.0f, 9.0f, 9.0f};
    InstanceFillWorldSectorVertices(&vertex, GeometryNormals | GeometryPreLit, &sector);
    // Signed bytes divided by 128: 64 / 128 = 0.5, -128 / 128 = -1 and -64 / 128 = -0.5.
    EXPECT_EQ(vertex.normal.x, 0.5f);
    EXPECT_EQ(vertex.normal.y, -1.0f);
    EXPECT_EQ(vertex.normal.z, -0.5f);
    EXPECT_EQ(vertex.color, 0x280A141Eu);
    EXPECT_EQ(vertex.position.z, 3.0f);
    vertex.normal = {9.0f, 9.0f, 9.0f};
    InstanceFillWorldSectorVertices(&vertex, 0, &sector);
    EXPECT_EQ(vertex.normal.x, 0.0f);
    EXPECT_EQ(vertex.normal.y, 0.0f);
    EXPECT_EQ(vertex.normal.z, 0.0f);
    EXPECT_EQ(vertex.color, 0xFF000000u);
}

TEST_F(InstanceFillTest, TheRenderStateTakesTheTextureOnlyWhenAskedAndVertexAlphaForTranslucency) {
    // A made-up address that is only compared, so the fill may copy the pointer but must not read
    // through it.
    Raster* raster = reinterpret_cast<Raster*>(std::uintptr_t{0x1000});
    EngineTexture texture{};
    texture.raster = raster;
    texture.filterMode = TextureFilterModeLinear;
    texture.addressU = TextureAddressClamp;
    texture.addressV = TextureAddressMirror;
    Material material{};
    material.texture = &texture;
    material.color = {255, 255, 255, 128};
    struct Case {
        const char* name;
        std::uint32_t flags;
        // The texture sets the caller accepts; the texture is taken when the geometry's flags
        // share at least one bit with them.
        std::uint32_t texturedFlags;
        Raster* expected;
    };
    for (const Case& c :
         {Case{"textured", GeometryTextured, GeometryTextured, raster},
          Case{"second set only, for the device", GeometryTextured2, GeometryTextured | GeometryTextured2, raster},
          Case{"not textured", GeometryPreLit, GeometryTextured, nullptr}}) {
        SCOPED_TRACE(c.name);
        RenderStateRecord record{};
        InstanceFillRenderState(record, &material, c.flags, c.texturedFlags);
        EXPECT_EQ(record.textureRaster, c.expected);
        if (c.expected != nullptr) {
            EXPECT_EQ(record.textureFilter, static_cast<std::uint32_t>(TextureFilterModeLinear));
            EXPECT_EQ(record.addressU, static_cast<std::uint32_t>(TextureAddressClamp));
            EXPECT_EQ(record.addressV, static_cast<std::uint32_t>(TextureAddressMirror));
        }
        // The material's alpha of 128 asks for vertex alpha in all three cases, with or without a
        // texture.
        EXPECT_NE(record.flags & RenderStateRecordVertexAlpha, 0u);
    }
    material.color.alpha = 255;
    RenderStateRecord opaque{};
    InstanceFillRenderState(opaque, &material, 0, GeometryTextured);
    // An opaque, untextured material must leave the bit as the default record has it, so the
    // comparison is with that default and not with zero.
    EXPECT_EQ(opaque.flags & RenderStateRecordVertexAlpha,
              RenderStateRecordGetDefault()->flags & RenderStateRecordVertexAlpha);
}

} // namespace
} // namespace enginetest
