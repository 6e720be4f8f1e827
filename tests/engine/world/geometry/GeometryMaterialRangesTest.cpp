/*
 * Checks how vertices are divided between a geometry's materials: whether the materials' vertex
 * ranges are disjoint, and how a split gives each material vertices of its own. Both tests use a
 * ring of six vertices whose four triangles fan out from vertex 0, with one material or two in
 * turn. The fixture holds the two materials and releases them after the test has destroyed its
 * geometries.
 */
#include "engine/world/geometry/GeometryMaterialRanges.h"
#include "tests/engine/world/support/TestModels.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <set>
#include <utility>

namespace enginetest {
namespace {

using engine::Geometry;

class GeometryMaterialRangesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        red = engine::MaterialCreate();
        blue = engine::MaterialCreate();
    }
    void TearDown() override {
        engine::MaterialDestroy(red);
        engine::MaterialDestroy(blue);
    }

    engine::Material* red = nullptr;
    engine::Material* blue = nullptr;
};

TEST_F(GeometryMaterialRangesTest, RangesAreDisjointWhenTheirSpansFitTheVertices) {
    struct Case {
        const char* name;
        bool alternate; // materials by triangle in turn (their fans share vertex 0), else one material
        bool disjoint;
    };
    // With two materials, red spans vertices 0 to 4 and blue 0 to 5: 5 + 6 = 11, more than the six
    // there are. One material alone spans exactly six.
    const Case cases[] = {{"one material over every vertex", false, true},
                          {"two materials sharing vertices", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry* geometry = c.alternate ? MakeRingGeometry(6, engine::GeometryPositions, {red, blue})
                                         : MakeRingGeometry(6, engine::GeometryPositions, {red});
        // Starts as the wrong answer, so a call that leaves it untouched fails the check.
        bool disjoint = !c.disjoint;
        ASSERT_EQ(engine::GeometryMaterialVertexRangesDisjoint(geometry, &disjoint), geometry);
        EXPECT_EQ(disjoint, c.disjoint);
        engine::GeometryDestroy(geometry);
    }
}

// Set by the split's callback, which has no captures and so cannot reach a local of the test.
std::int32_t splitCount = 0;

TEST_F(GeometryMaterialRangesTest, SplittingGivesEachMaterialItsOwnVertices) {
    Geometry* geometry = MakeRingGeometry(
        6, engine::GeometryPositions | engine::GeometryNormals | engine::GeometryTextured, {red, blue});
    Geometry* split = engine::GeometrySplitVerticesByMaterial(
        geometry, [](const Geometry*, Geometry*, const std::int32_t*, std::int32_t count) { splitCount = count; });
    ASSERT_NE(split, nullptr);
    // Red has triangles 0 and 2 (vertices 0-4), blue 1 and 3 (0, 2-5): 5 + 5 vertices.
    EXPECT_EQ(split->numVertices, 10);
    EXPECT_EQ(splitCount, 10);
    // A vertex used by both materials would give two pairs here but one entry in the plain set, so
    // the sizes would differ.
    std::set<std::pair<std::int16_t, std::uint16_t>> used;
    std::set<std::uint16_t> vertices;
    for (std::int32_t t = 0; t < split->numTriangles; ++t) {
        const engine::GeometryTriangle& triangle = split->triangles[t];
        EXPECT_EQ(triangle.material, geometry->triangles[t].material);
        for (std::int32_t c = 0; c < 3; ++c) {
            used.insert({triangle.material, triangle.vertex[c]});
            vertices.insert(triangle.vertex[c]);
            // Triangles and corners keep their order in the split, so corner c of triangle t can
            // be looked up in the source geometry, which is still alive.
            const engine::Vector3& was = geometry->morphTargets[0].positions[geometry->triangles[t].vertex[c]];
            EXPECT_EQ(split->morphTargets[0].positions[triangle.vertex[c]].x, was.x);
        }
    }
    EXPECT_EQ(used.size(), vertices.size()); // no vertex under two materials
    bool disjoint = false;
    engine::GeometryMaterialVertexRangesDisjoint(split, &disjoint);
    EXPECT_TRUE(disjoint);
    EXPECT_NE(split->meshHeader, nullptr);
    EXPECT_EQ(split->materials.count, 2);
    engine::GeometryDestroy(split);
    engine::GeometryDestroy(geometry);
}

} // namespace
} // namespace enginetest
