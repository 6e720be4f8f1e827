#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/pipeline/immediate/Immediate3D.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/material/Material.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/mesh/StripBuilders.h"
#include "engine/world/plugin/WorldPlugin.h"
#include "tests/engine/core/device/support/CameraRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint16_t kColumns = 12;
constexpr std::uint16_t kRows = 9;
constexpr std::uintptr_t kCullNone = 1;
constexpr std::uintptr_t kCullCounterClockwise = 3;
// A strip hands a triangle's corners over in another order than the list, and the rasteriser may then give a pixel
// on an edge two triangles share to the other one, in its colour; a triangle missing, doubled or culled would change
// dozens of pixels.
constexpr std::int32_t kEdgePixelsMoved = 8;

// The same patch of ground drawn from the list meshes of a geometry and from the strip meshes of one flagged for strips
// must cover the same pixels in the same colours: the strips hold every triangle once, facing as stored, and their
// joins draw nothing.
class StripGlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, [] { return WorldPluginAttach() != 0; }));
        for (Material*& material : materials_) {
            material = MaterialCreate();
        }
        MakeGround();
    }
    void TearDown() override {
        MeshSetStripBuilder(nullptr, nullptr);
        for (Material* material : materials_) {
            if (material != nullptr) {
                MaterialDestroy(material);
            }
        }
        rig_.Stop();
    }

    static std::uint16_t At(std::uint16_t x, std::uint16_t y) { return std::uint16_t(y * (kColumns + 1) + x); }

    // A bumpy grid in front of the camera, coloured by place, its quads split alternately along either diagonal and
    // wound so that they face the camera; a few quads are left out as holes, and the materials come in bands.
    void MakeGround() {
        for (std::uint16_t y = 0; y <= kRows; ++y) {
            for (std::uint16_t x = 0; x <= kColumns; ++x) {
                const float height = 0.4f * std::sin(float(x) * 1.3f) * std::cos(float(y) * 0.9f);
                const std::uint32_t color = 0xFF000000u | (std::uint32_t(x * 20) << 16) | (std::uint32_t(y * 25) << 8) |
                                            std::uint32_t(40 + (x + y) * 8);
                vertices_.push_back(
                    {{-3.0f + 0.5f * float(x), -2.0f + 0.45f * float(y) + height, 9.0f + 0.2f * float(y)},
                     {0.0f, 0.0f, 0.0f},
                     color,
                     0.0f,
                     0.0f,
                     0.0f,
                     0.0f});
            }
        }
        for (std::uint16_t y = 0; y < kRows; ++y) {
            for (std::uint16_t x = 0; x < kColumns; ++x) {
                if ((x * 7 + y * 3) % 11 == 0) {
                    continue;
                }
                Material* material = materials_[(x / 4 + y / 3) % 3];
                const std::uint16_t a = At(x, y), b = At(x + 1, y), c = At(x, y + 1), d = At(x + 1, y + 1);
                if ((x + y) % 2 == 0) {
                    triangles_.push_back({{a, b, c}, material});
                    triangles_.push_back({{b, d, c}, material});
                } else {
                    triangles_.push_back({{a, d, c}, material});
                    triangles_.push_back({{a, b, d}, material});
                }
            }
        }
    }

    // The ground as a pre-lit geometry, flagged for strips or not: unlocking it builds its mesh header.
    Geometry* Build(std::uint32_t stripFlag) const {
        Geometry* geometry = GeometryCreate(std::int32_t(vertices_.size()), std::int32_t(triangles_.size()),
                                            GeometryPositions | GeometryPreLit | stripFlag);
        EXPECT_NE(geometry, nullptr);
        for (std::size_t i = 0; i < vertices_.size(); ++i) {
            const std::uint32_t c = vertices_[i].color;
            geometry->morphTargets[0].positions[i] = vertices_[i].position;
            geometry->preLitColors[i] = {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c),
                                         std::uint8_t(c >> 24)};
        }
        for (std::size_t t = 0; t < triangles_.size(); ++t) {
            GeometryTriangle* triangle = &geometry->triangles[t];
            const std::uint16_t* v = triangles_[t].vertex;
            TriangleSetVertexIndices(geometry, triangle, v[0], v[1], v[2]);
            TriangleSetMaterial(geometry, triangle, triangles_[t].material);
        }
        EXPECT_EQ(GeometryUnlock(geometry), geometry);
        return geometry;
    }

    // One frame of the geometry's meshes, drawn as its header's flags say, with back faces culled or not.
    std::vector<std::uint32_t> Draw(Geometry* geometry, std::uintptr_t cull) {
        std::vector<ObjectSpaceVertex> vertices;
        for (std::int32_t i = 0; i < geometry->numVertices; ++i) {
            const Rgba& c = geometry->preLitColors[i];
            const std::uint32_t color =
                std::uint32_t(c.alpha) << 24 | std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue;
            vertices.push_back({geometry->morphTargets[0].positions[i], {}, color, 0.0f, 0.0f, 0.0f, 0.0f});
        }
        MeshHeader* header = geometry->meshHeader;
        EXPECT_TRUE(rig_.Begin());
        RenderStateSet(RenderStateCullMode, cull);
        const std::uint32_t primitive = MeshFlagsToPrimitive(header->flags);
        EXPECT_NE(Immediate3DTransform(vertices.data(), std::uint32_t(vertices.size()), nullptr, 0), nullptr);
        Mesh* mesh = MeshHeaderMeshes(header);
        for (std::uint16_t i = 0; i < header->numMeshes; ++i, ++mesh) {
            EXPECT_EQ(Immediate3DRenderIndexedPrimitive(primitive, mesh->indices, mesh->numIndices), 1);
        }
        EXPECT_EQ(Immediate3DEnd(), 1);
        EXPECT_TRUE(rig_.End());
        GeometryDestroy(geometry);
        return rig_.Pixels();
    }

    // Pixels drawn, and pixels that differ from `expected`.
    static std::pair<std::int32_t, std::int32_t> Compare(const std::vector<std::uint32_t>& expected,
                                                         const std::vector<std::uint32_t>& actual) {
        std::int32_t lit = 0;
        std::int32_t different = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            lit += expected[i] != kBlack ? 1 : 0;
            different += expected[i] != actual[i] ? 1 : 0;
        }
        return {lit, different};
    }

    CameraRig rig_;
    Material* materials_[3] = {};
    std::vector<ObjectSpaceVertex> vertices_;
    std::vector<MeshBuildTriangle> triangles_;
};

TEST_F(StripGlTest, StripsDrawTheSamePixelsAsLists) {
    const std::vector<std::uint32_t> lists = Draw(Build(0), kCullCounterClockwise);
    ASSERT_GT(Compare(lists, lists).first, 40000) << "the ground fills much of the frame";
    const struct {
        const char* name;
        StripBuilder builder;
    } builders[] = {
        {"default", StripBuildDefault},
        {"with trial starts", StripBuildTrials},
        {"exhaustive", StripBuildExhaustive},
        {"trivial", StripBuildTrivial},
    };
    for (const auto& named : builders) {
        SCOPED_TRACE(named.name);
        MeshSetStripBuilder(named.builder, nullptr);
        Geometry* geometry = Build(GeometryTriangleStrips);
        ASSERT_NE(geometry->meshHeader, nullptr);
        EXPECT_EQ(geometry->meshHeader->flags, MeshTriangleStrip);
        const std::vector<std::uint32_t> strips = Draw(geometry, kCullCounterClockwise);
        EXPECT_LE(Compare(lists, strips).second, kEdgePixelsMoved);
    }
}

TEST_F(StripGlTest, StripsThatIgnoreWindingDrawTheSamePixelsWithoutCulling) {
    const std::vector<std::uint32_t> lists = Draw(Build(0), kCullNone);
    for (const StripBuilder builder :
         {StripBuildIgnoreWinding, StripBuildTrialsIgnoreWinding, StripBuildExhaustiveIgnoreWinding}) {
        MeshSetStripBuilder(builder, nullptr);
        EXPECT_LE(Compare(lists, Draw(Build(GeometryTriangleStrips), kCullNone)).second, kEdgePixelsMoved);
    }
}

} // namespace
} // namespace enginetest
