/*
 * Checks the strip builders by turning lists of triangles into index strips and reading the strips
 * back as triangles. A test hands its list to Strip, which makes a build, runs one builder and
 * copies the meshes out of the header; ExpectEveryTriangleOnce decodes them with StripTriangles
 * and compares them, in the form Canonical gives, with counts taken from the list. Small meshes
 * are also held to exact index sequences. The last two tests cover the selected builder and
 * failing allocations; both change engine-wide state that has to be put back.
 */
#include "engine/core/base/EngineInstance.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/mesh/StripBuilders.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

namespace enginetest {
namespace {

using engine::Material;
using engine::MeshBuild;
using engine::MeshHeader;
using engine::StripBuilder;

using Indices = std::vector<std::uint16_t>;
using Corners = std::array<std::uint16_t, 3>;

struct Triangle {
    Material* material;
    std::uint16_t a, b, c;
};

struct NamedBuilder {
    const char* name;
    StripBuilder builder;
    // True when a drawn triangle must face as its input did; it decides how Canonical compares
    // corners and which expected strip applies.
    bool keepsFacing;
};

// StripBuildTrivial is not in this table because it gives each triangle its own mesh, while the
// tests looping over these builders expect one mesh per material.
const NamedBuilder kSortingBuilders[] = {
    {"default", engine::StripBuildDefault, true},
    {"ignoring winding", engine::StripBuildIgnoreWinding, false},
    {"with trial starts", engine::StripBuildTrials, true},
    {"with trial starts, ignoring winding", engine::StripBuildTrialsIgnoreWinding, false},
    {"exhaustive", engine::StripBuildExhaustive, true},
    {"exhaustive, ignoring winding", engine::StripBuildExhaustiveIgnoreWinding, false},
};

MeshBuild* MakeBuild(const std::vector<Triangle>& triangles) {
    MeshBuild* build = engine::MeshBuildCreate(static_cast<std::uint32_t>(triangles.size()));
    for (const Triangle& t : triangles) {
        engine::MeshBuildAddTriangle(build, t.material, t.a, t.b, t.c);
    }
    return build;
}

// Copies the indices, so the result stays valid after the header is destroyed, which Strip relies
// on. The order of the meshes is kept.
std::vector<std::pair<Material*, Indices>> Meshes(MeshHeader* header) {
    std::vector<std::pair<Material*, Indices>> meshes;
    const engine::Mesh* mesh = engine::MeshHeaderMeshes(header);
    for (std::uint16_t i = 0; i < header->numMeshes; ++i, ++mesh) {
        meshes.push_back({mesh->material, {mesh->indices, mesh->indices + mesh->numIndices}});
    }
    return meshes;
}

// The triangle as it faces, starting at its smallest corner; or, when facing does not matter, its sorted corners.
Corners Canonical(Corners t, bool facing) {
    // {2, 1, 0} and {0, 1, 2} both sort to {0, 1, 2}, so opposite windings count as the same
    // triangle.
    if (!facing) {
        std::sort(t.begin(), t.end());
        return t;
    }
    // Rotation keeps the cyclic order: {2, 0, 1} becomes {0, 1, 2}, but the reversed {2, 1, 0}
    // becomes {0, 2, 1} and stays a different triangle.
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

// The triangles a strip draws (odd ones read with their first two corners exchanged), without the degenerate ones.
std::map<Corners, int> StripTriangles(const Indices& strip, bool facing) {
    std::map<Corners, int> drawn;
    // The size is unsigned, so the 2 is added to i; subtracting it from the size would wrap round
    // for a strip of fewer than two indices.
    for (std::size_t i = 0; i + 2 < strip.size(); ++i) {
        Corners t{strip[i], strip[i + 1], strip[i + 2]};
        // Strip {3, 2, 1, 0} reads as {3, 2, 1} and then {2, 1, 0}, which is odd and becomes {1,
        // 2, 0}; in canonical form they are {1, 3, 2} and {0, 1, 2}.
        if (i % 2 != 0) {
            std::swap(t[0], t[1]);
        }
        if (t[0] != t[1] && t[1] != t[2] && t[2] != t[0]) {
            ++drawn[Canonical(t, facing)];
        }
    }
    return drawn;
}

class StripBuilderTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        grass = engine::MaterialCreate();
        stone = engine::MaterialCreate();
    }
    void TearDown() override {
        // The selected builder outlives a test, so a test that selects another one must not pass
        // it on to the next.
        engine::MeshSetStripBuilder(nullptr, nullptr);
        engine::MaterialDestroy(grass);
        engine::MaterialDestroy(stone);
    }

    // The builder's meshes; the build is freed.
    static std::vector<std::pair<Material*, Indices>> Strip(StripBuilder builder, const std::vector<Triangle>& list) {
        MeshBuild* build = MakeBuild(list);
        MeshHeader* header = builder(build, nullptr);
        // The build goes before the header is read, so a builder must not leave indices that point
        // into it.
        engine::MeshBuildDestroy(build);
        EXPECT_NE(header, nullptr);
        if (header == nullptr) {
            return {};
        }
        EXPECT_EQ(header->flags, engine::MeshTriangleStrip);
        auto meshes = Meshes(header);
        std::uint32_t total = 0;
        for (const auto& mesh : meshes) {
            total += static_cast<std::uint32_t>(mesh.second.size());
        }
        EXPECT_EQ(header->totalIndices, total);
        engine::MeshHeaderDestroy(header);
        return meshes;
    }

    // Every triangle of the list is drawn exactly once by its material's strip, and nothing else is drawn.
    void ExpectEveryTriangleOnce(const NamedBuilder& named, const std::vector<Triangle>& list) {
        SCOPED_TRACE(named.name);
        // Counts rather than a set: a triangle listed twice must be drawn twice.
        std::map<Material*, std::map<Corners, int>> expected;
        for (const Triangle& t : list) {
            if (t.a != t.b && t.b != t.c && t.c != t.a) {
                ++expected[t.material][Canonical({t.a, t.b, t.c}, named.keepsFacing)];
            }
        }
        const auto meshes = Strip(named.builder, list);
        // The loop below visits just the meshes that came back, so this check is what catches a
        // material left without one.
        EXPECT_EQ(meshes.size(), expected.size()) << "one mesh per material";
        for (const auto& [material, strip] : meshes) {
            EXPECT_EQ(StripTriangles(strip, named.keepsFacing), expected[material]);
        }
    }

    Material* grass = nullptr;
    Material* stone = nullptr;
};

TEST_F(StripBuilderTest, SmallMeshesGiveTheirKnownStrips) {
    struct Case {
        const char* name;
        std::vector<Triangle> list;
        Indices keepingFacing;
        Indices ignoringWinding;
    };
    Material* m = grass;
    // Triangles are neighbours when they walk their shared edge in opposite directions, as 1 to 2
    // and 2 to 1 in the second case. Others are bridged by repeated indices, whose triangles are
    // degenerate. In the third case {3, 4, 5} starts at position 6 when facing is kept, an even
    // place that leaves its corners unexchanged; without the extra 3 it starts at 5 and is drawn
    // reversed, which is allowed when winding is ignored.
    const Case cases[] = {
        {"one triangle", {{m, 1, 2, 3}}, {1, 2, 3}, {1, 2, 3}},
        {"two neighbours start at the last one", {{m, 0, 1, 2}, {m, 2, 1, 3}}, {3, 2, 1, 0}, {3, 2, 1, 0}},
        {"two triangles apart are bridged",
         {{m, 0, 1, 2}, {m, 3, 4, 5}},
         {0, 1, 2, 2, 3, 3, 3, 4, 5},
         {0, 1, 2, 2, 3, 3, 4, 5}},
        {"an edge walked the same way joins no neighbours",
         {{m, 0, 1, 2}, {m, 1, 2, 3}},
         {0, 1, 2, 1, 1, 2, 3},
         {0, 1, 2, 1, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const NamedBuilder& named : kSortingBuilders) {
            SCOPED_TRACE(named.name);
            const auto meshes = Strip(named.builder, c.list);
            ASSERT_EQ(meshes.size(), 1u);
            EXPECT_EQ(meshes[0].first, m);
            EXPECT_EQ(meshes[0].second, named.keepsFacing ? c.keepingFacing : c.ignoringWinding);
        }
    }
}

// A grid of quads, two triangles each, wound alike, with every other row in the second material.
std::vector<Triangle> Grid(Material* a, Material* b, std::uint16_t columns, std::uint16_t rows) {
    std::vector<Triangle> list;
    // A row holds columns + 1 vertices, so with 7 columns at(2, 1) is 1 * 8 + 2 = 10.
    const auto at = [columns](std::uint16_t x, std::uint16_t y) { return std::uint16_t(y * (columns + 1) + x); };
    for (std::uint16_t y = 0; y < rows; ++y) {
        for (std::uint16_t x = 0; x < columns; ++x) {
            // Rows 2, 5, 8 and so on take b: a grid of 7 by 6 has 56 triangles in a and 28 in b.
            Material* material = y % 3 == 2 ? b : a;
            list.push_back({material, at(x, y), at(x, y + 1), at(x + 1, y)});
            list.push_back({material, at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)});
        }
    }
    return list;
}

TEST_F(StripBuilderTest, EveryBuilderDrawsEveryTriangleExactlyOnce) {
    std::vector<std::pair<const char*, std::vector<Triangle>>> meshes;
    meshes.push_back({"a grid of two materials", Grid(grass, stone, 7, 6)});
    // A fan round a centre, closed, and one the other way round.
    std::vector<Triangle> fans;
    for (std::uint16_t i = 0; i < 8; ++i) {
        fans.push_back({grass, 0, std::uint16_t(1 + i), std::uint16_t(1 + (i + 1) % 8)});
        // The rim has five vertices but i runs to 7, so the triangles of i = 0, 1 and 2 come a
        // second time and must be drawn twice.
        fans.push_back({stone, 20, std::uint16_t(30 + (i + 1) % 5), std::uint16_t(30 + i % 5)});
    }
    meshes.push_back({"fans", fans});
    // Random triangles over few vertices: shared edges both ways, repeats, triangles twice and degenerate ones.
    std::mt19937 random(7);
    for (int soup = 0; soup < 6; ++soup) {
        std::vector<Triangle> list;
        // The meshes grow from 20 triangles over vertices 0 to 6 up to 70 triangles over vertices
        // 0 to 21.
        std::uniform_int_distribution<int> vertex(0, 6 + soup * 3);
        for (int i = 0; i < 20 + soup * 10; ++i) {
            list.push_back({i % 4 == 0 ? stone : grass, std::uint16_t(vertex(random)), std::uint16_t(vertex(random)),
                            std::uint16_t(vertex(random))});
        }
        meshes.push_back({"random triangles", list});
    }
    for (const auto& [name, list] : meshes) {
        SCOPED_TRACE(name);
        for (const NamedBuilder& named : kSortingBuilders) {
            ExpectEveryTriangleOnce(named, list);
        }
    }
}

TEST_F(StripBuilderTest, TrianglesThatRepeatAVertexAreLeftOut) {
    for (const NamedBuilder& named : kSortingBuilders) {
        SCOPED_TRACE(named.name);
        const auto meshes = Strip(named.builder, {{grass, 4, 4, 5}, {stone, 0, 1, 2}, {grass, 6, 7, 6}});
        // Both grass triangles repeat a vertex, so grass gets no mesh at all rather than an empty
        // one.
        EXPECT_EQ(meshes, (std::vector<std::pair<Material*, Indices>>{{stone, {0, 1, 2}}}));
        MeshBuild* build = MakeBuild({{grass, 1, 1, 1}, {stone, 2, 3, 2}});
        // With no triangle left the builder must return the very header MeshHeaderEmpty gives, not
        // null, which stands for failure.
        EXPECT_EQ(named.builder(build, nullptr), engine::MeshHeaderEmpty());
        engine::MeshBuildDestroy(build);
    }
}

TEST_F(StripBuilderTest, TheTrivialBuilderGivesEachTriangleItsOwnMesh) {
    MeshBuild* build = MakeBuild({{stone, 0, 1, 2}, {grass, 3, 4, 5}, {stone, 6, 7, 8}, {grass, 9, 9, 8}});
    MeshHeader* header = engine::StripBuildTrivial(build, nullptr);
    engine::MeshBuildDestroy(build);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->flags, engine::MeshTriangleStrip);
    EXPECT_EQ(header->serial, 0u);
    EXPECT_EQ(header->totalIndices, 9u);
    // Nothing is grouped by material: stone keeps two meshes in input order, and {9, 9, 8} is
    // dropped, leaving 3 * 3 = 9 indices.
    EXPECT_EQ(Meshes(header),
              (std::vector<std::pair<Material*, Indices>>{{stone, {0, 1, 2}}, {grass, {3, 4, 5}}, {stone, {6, 7, 8}}}));
    engine::MeshHeaderDestroy(header);
}

TEST_F(StripBuilderTest, StripOwnersAreBuiltByTheSelectedBuilder) {
    StripBuilder builder = nullptr;
    engine::MeshGetStripBuilder(&builder, nullptr);
    EXPECT_EQ(builder, engine::StripBuildDefault);
    MeshHeader* header = engine::MeshHeaderCreateFromBuild(MakeBuild({{grass, 0, 1, 2}, {grass, 3, 4, 5}}), 1);
    ASSERT_NE(header, nullptr);
    // The join tells which builder ran: nine indices when facing is kept, eight when winding is
    // ignored.
    EXPECT_EQ(Meshes(header), (std::vector<std::pair<Material*, Indices>>{{grass, {0, 1, 2, 2, 3, 3, 3, 4, 5}}}));
    engine::MeshHeaderDestroy(header);
    engine::MeshSetStripBuilder(engine::StripBuildIgnoreWinding, nullptr);
    header = engine::MeshHeaderCreateFromBuild(MakeBuild({{grass, 0, 1, 2}, {grass, 3, 4, 5}}), 1);
    EXPECT_EQ(Meshes(header), (std::vector<std::pair<Material*, Indices>>{{grass, {0, 1, 2, 2, 3, 3, 4, 5}}}));
    engine::MeshHeaderDestroy(header);
}

// Allocation number `failAt` (from 0) fails; the ones before it succeed.
int allocations = 0;
int failAt = -1;

void* FailingAlloc(std::size_t bytes) {
    return allocations++ == failAt ? nullptr : std::malloc(bytes);
}

TEST_F(StripBuilderTest, AFailedAllocationFailsTheBuilderAndKeepsNothing) {
    const std::vector<Triangle> list = Grid(grass, stone, 3, 3);
    auto* const memory = &engine::engineInstance->memoryFuncs;
    const auto alloc = memory->MemAlloc;
    for (const NamedBuilder& named : kSortingBuilders) {
        SCOPED_TRACE(named.name);
        MeshBuild* build = MakeBuild(list);
        MeshHeader* header = nullptr;
        // Each round lets one more allocation through, on the same build, so a failed run must
        // leave the build usable. The limit of 100 ends the loop for a builder that never
        // succeeds.
        for (failAt = 0; header == nullptr && failAt < 100; ++failAt) {
            allocations = 0;
            // The hook is in place just for the builder call, so that the test's own engine calls
            // are neither counted nor made to fail.
            memory->MemAlloc = FailingAlloc;
            header = named.builder(build, nullptr);
            memory->MemAlloc = alloc;
            if (header == nullptr) {
                EXPECT_EQ(PendingError(), engine::ErrorOutOfMemory) << failAt;
            }
        }
        // The loop adds one more after the successful round, so a builder that makes n allocations
        // ends with failAt at n + 1; more than 5 means at least five of them.
        EXPECT_GT(failAt, 5) << "each scratch array is asked for";
        ASSERT_NE(header, nullptr);
        engine::MeshHeaderDestroy(header);
        engine::MeshBuildDestroy(build);
    }
}

} // namespace
} // namespace enginetest
