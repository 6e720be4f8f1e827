/*
 * Checks the land tile from both sides: records laid out byte by byte and read in, and grids the
 * tile builds itself. TileRecord makes valid and deliberately broken records, so the reading tests
 * share one layout. The building tests check vertex places, triangle order and the thinned levels.
 * The random grid needs a started engine and so has its own fixture.
 */
#include "world/terrain/LandTile.h"

#include "engine/world/toolkits/Random.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace worldtest {
namespace {

// The counts go into the record as given, so a test can pass negative or oversized ones.
struct LevelCounts {
    std::int32_t vertices;
    std::int32_t indices;
};

// A tile record at (column, row) whose level 0 holds the given vertices (x, y, z, normal up) and indices and whose
// other levels the given counts, with that many zero vertices and zero indices.
MemoryWorldStream TileRecord(std::int32_t column, std::int32_t row, const std::vector<engine::Vector3>& positions,
                             const std::vector<std::uint16_t>& indices, LevelCounts level1 = {0, 0},
                             LevelCounts level2 = {0, 0}, std::int32_t textureEntry = 4) {
    MemoryWorldStream stream;
    stream.Int(column).Int(row).Float(1).Float(2).Float(3).Float(4).Float(5).Float(6);
    // Three vertex counts come first and then three index counts, with level 0 leading in both.
    stream.Int(static_cast<std::int32_t>(positions.size())).Int(level1.vertices).Int(level2.vertices);
    stream.Int(static_cast<std::int32_t>(indices.size())).Int(level1.indices).Int(level2.indices);
    for (const engine::Vector3& p : positions) {
        // Six floats a vertex, 24 bytes, the same size the zero vertices of the other levels take
        // below.
        stream.Float(p.x).Float(p.y).Float(p.z).Float(0).Float(1).Float(0);
    }
    for (const std::uint16_t index : indices) {
        stream.Short(index);
    }
    for (const LevelCounts& level : {level1, level2}) {
        // A negative count is written to the record but adds no bytes here; converted to size_t it
        // would ask for a huge block.
        stream.Zeros(24 * static_cast<std::size_t>(std::max(level.vertices, 0)) +
                     2 * static_cast<std::size_t>(std::max(level.indices, 0)));
    }
    stream.Float(7).Float(8).Float(9).Int(textureEntry);
    stream.Rewind();
    return stream;
}

// Lies within tile (1, 2): at 180 units a side, that tile spans x from 180 to 360 and z from 360
// to 540.
const std::vector<engine::Vector3> kTriangle = {{180, 0, 360}, {180, 30, 540}, {360, 10, 540}};

TEST(LandTileTest, ReadVerticesCarryTheTilesCoordinatesAndTheSphereCoversOnlyThem) {
    MemoryWorldStream record = TileRecord(1, 2, kTriangle, {0, 1, 2});
    LandTile tile;
    ASSERT_TRUE(tile.Read(record));
    EXPECT_EQ(record.BytesLeft(), 0);
    EXPECT_TRUE(tile.Visible());
    EXPECT_EQ(tile.DrawnLevel(), 0);
    EXPECT_EQ(tile.TextureEntry(), 4);

    // This vertex is the tile's far corner, so u = (360 - 180) / 180 = 1 and v = (540 - 360) / 180
    // = 1; the detail coordinate runs to 10 over the same width.
    const LandVertex& far = tile.GetLevel(0).vertices[2];
    EXPECT_FLOAT_EQ(far.u, 1.0f);
    EXPECT_FLOAT_EQ(far.v, 1.0f);
    EXPECT_FLOAT_EQ(far.detailU, 10.0f);
    EXPECT_EQ(far.u2, 0.0f);
    EXPECT_FLOAT_EQ(tile.GetLevel(0).vertices[0].v, 0.0f);

    // The box of the three vertices, 180 x 30 x 180: its centre, and its whole diagonal as the radius.
    EXPECT_FLOAT_EQ(tile.Bounds().centre.x, 270.0f);
    EXPECT_FLOAT_EQ(tile.Bounds().centre.y, 15.0f);
    EXPECT_FLOAT_EQ(tile.Bounds().centre.z, 450.0f);
    // The root of 64800 + 900, about 256.3.
    EXPECT_FLOAT_EQ(tile.Bounds().radius, std::sqrt(180.0f * 180.0f * 2.0f + 30.0f * 30.0f));

    MemoryWorldStream written;
    tile.Write(written);
    EXPECT_EQ(static_cast<std::int32_t>(written.Bytes().size()), tile.FileSize());
    // Byte equality also covers the record's fields that no expectation above looks at.
    EXPECT_EQ(written.Bytes(), record.Bytes());
}

TEST(LandTileTest, RecordsBeyondTheTilesArraysOrIndexingPastTheirVerticesAreRefused) {
    struct Refused {
        const char* what;
        MemoryWorldStream record;
    };
    // The limits are 19 * 19 = 361 vertices and 18 * 18 * 6 = 1944 indices. 1947 is the next
    // multiple of three, so that record breaks the size limit without breaking the rule about
    // whole triangles. In the fourth record, three vertices allow indices 0 to 2.
    Refused refused[] = {
        {"362 vertices in a level", TileRecord(0, 0, kTriangle, {0, 1, 2}, {362, 0})},
        {"1947 indices in a level", TileRecord(0, 0, kTriangle, {0, 1, 2}, {3, 1947})},
        {"indices that are not triangles", TileRecord(0, 0, kTriangle, {0, 1})},
        {"an index past the level's vertices", TileRecord(0, 0, kTriangle, {0, 1, 3})},
        {"a negative count", TileRecord(0, 0, kTriangle, {0, 1, 2}, {-3, 0})},
    };
    for (Refused& r : refused) {
        LandTile tile;
        EXPECT_FALSE(tile.Read(r.record)) << r.what;
        // Level 0 must be empty even where the bad count belongs to level 1, so a refusal leaves
        // no half-read tile.
        EXPECT_TRUE(tile.GetLevel(0).vertices.empty()) << r.what;
    }
    // Cut short: the counts promise more than the stream holds.
    MemoryWorldStream whole = TileRecord(0, 0, kTriangle, {0, 1, 2});
    std::vector<std::uint8_t> bytes = whole.Bytes();
    // Five bytes take away the texture entry and the last byte of the float before it, so the cut
    // lies after the vertices and indices.
    bytes.resize(bytes.size() - 5);
    MemoryWorldStream cut(bytes);
    LandTile tile;
    EXPECT_FALSE(tile.Read(cut));
}

TEST(LandTileTest, TheGeneratorsGridSharesItsEdgesAndThinsTheLowerLevels) {
    LandTile tile;
    // Place (2, 1) puts the near corner at x = 360, z = 180 and the far one at x = 540, z = 360.
    tile.SetPlace(2, 1);
    std::vector<float> heights(LandTile::kMaxVertices, 5.0f);
    const std::vector<engine::Vector3> normals(LandTile::kMaxVertices, engine::Vector3{0, 1, 0});
    tile.BuildGrid(heights.data(), normals.data());
    tile.BuildLowerLevels();

    const LandTile::Level& full = tile.GetLevel(0);
    ASSERT_EQ(full.vertices.size(), 361u);
    ASSERT_EQ(full.indices.size(), 1944u);
    // The first square's triangles (n, n + 19, n + 20) and (n + 20, n + 1, n): the height field's diagonal.
    EXPECT_EQ((std::vector<std::uint16_t>(full.indices.begin(), full.indices.begin() + 6)),
              (std::vector<std::uint16_t>{0, 19, 20, 20, 1, 0}));
    EXPECT_EQ(full.vertices[0].x, 360.0f);
    EXPECT_EQ(full.vertices[360].x, 540.0f);
    EXPECT_EQ(full.vertices[360].z, 360.0f);
    // Every second line and the far edge (10 x 10), then every fourth and the far edge (6 x 6).
    EXPECT_EQ(tile.GetLevel(1).vertices.size(), 100u);
    EXPECT_EQ(tile.GetLevel(2).vertices.size(), 36u);
    EXPECT_EQ(tile.GetLevel(2).vertices.back().x, 540.0f);
    // Six lines make five squares a side, with two triangles in each.
    EXPECT_EQ(tile.GetLevel(2).indices.size(), 5u * 5u * 6u);
}

class RandomGridTest : public enginetest::EngineTest {};

TEST_F(RandomGridTest, TheRandomGridDrawsTheEngineGeneratorOnceAVertex) {
    ASSERT_TRUE(enginetest::StartEngineOnScriptedDevice(engine::RandomPluginAttach));
    // The counter is shared and may already have moved during the start, so the test compares the
    // difference.
    const std::int32_t before = QN_Util::EngineRandDrawCount;
    LandTile tile;
    tile.BuildRandomGrid();
    // One draw for each of the 19 * 19 vertices. An extra or missing draw would shift the numbers
    // that later users of the same generator get.
    EXPECT_EQ(QN_Util::EngineRandDrawCount - before, 361);
    for (const LandVertex& v : tile.GetLevel(0).vertices) {
        EXPECT_GE(v.y, 0.0f);
        EXPECT_LE(v.y, 9.9f + 1e-5f);
        EXPECT_EQ(v.ny, 1.0f);
    }
}

} // namespace
} // namespace worldtest
