/*
 * Checks dividers, the walls built along a path of points, from their geometry to their place in
 * the world file. A path is cut into equal segments, each with eight vertices and its own caps and
 * collision, and breaking a segment rebuilds the indices and caps around the gap. The base follows
 * the land when one is set, through a global that the tests must reset. Every divider joins a
 * global list when it is made and leaves it when deleted, so the tests create them on the heap and
 * free what is left at the end.
 */
#include "world/dividers/DividerClass.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/support/FakeWorldTextures.h"
#include "tests/world/support/LandFixture.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "util/FileBytes.h"
#include "world/collide/LineHitList.h"
#include "world/dividers/DividerChunk.h"
#include "world/file/WorldFileChunks.h"
#include "world/file/WorldFileStream.h"
#include "world/file/WorldFileVersion.h"
#include "world/land/LandSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace worldtest {
namespace {

// Straight paths (two or three points) need no engine: the band runs from point to point.
PointList Path(const std::vector<engine::Vector3>& positions, std::int32_t count = -1) {
    // A count of -1 takes the number of positions given. Any other count is stored as it is, even
    // when it does not match the points filled in, so that bad counts can be tried.
    PointList list;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        list.points[i].position = positions[i];
    }
    list.count = count >= 0 ? count : static_cast<std::int32_t>(positions.size());
    return list;
}

class DividerTest : public testing::Test {
protected:
    // Frees the dividers a test left in the global list, even after a failed assertion, so that
    // the next test starts with an empty one.
    ~DividerTest() override { FreeAllDividers(); }

    // The result must come from new, since it is released either by delete in a test or by the
    // call that frees the whole list.
    DividerClass& Make() { return *new DividerClass(); }
};

struct BuildCase {
    const char* name;
    std::vector<engine::Vector3> points;
    std::int32_t count; // -1: the points given
    float width, height;
    std::int32_t segments;
};

TEST_F(DividerTest, CountsSegmentsOrRefusesPathsItCannotBuild) {
    const BuildCase cases[] = {
        // Segment length 2 x 1 + 1 = 3.
        {"one segment", {{0, 0, 0}, {4, 0, 0}}, -1, 1, 1, 1},
        {"rounded to the nearest count", {{0, 0, 0}, {10, 0, 0}}, -1, 1, 1, 3},
        {"three points run straight", {{0, 0, 0}, {6, 0, 0}, {6, 0, 6}}, -1, 1, 1, 4},
        {"shorter than half a segment", {{0, 0, 0}, {1.4f, 0, 0}}, -1, 1, 1, 0},
        {"one point", {{0, 0, 0}}, -1, 1, 1, 0},
        {"300 points", {{0, 0, 0}, {10, 0, 0}}, 300, 1, 1, 0},
        {"zero width and height", {{0, 0, 0}, {10, 0, 0}}, -1, 0, 0, 0},
        {"zero width stands as a flat wall", {{0, 0, 0}, {10, 0, 0}}, -1, 0, 1, 5},
        {"a vertical path has no direction across", {{0, 0, 0}, {0, 10, 0}}, -1, 1, 1, 0},
        {"more segments than 16-bit indices reach", {{0, 0, 0}, {30000, 0, 0}}, -1, 1, 1, 0},
        {"8191 segments still fit", {{0, 0, 0}, {8191 * 3, 0, 0}}, -1, 1, 1, 8191},
    };
    // A segment is twice the height plus the width long, and the path's length over that is
    // rounded: 10 / 3 gives 3 and 1.4 / 3 gives 0. A flat wall of height 1 has segments of 2, so
    // 10 gives 5. A path of 30000 would make 10000 segments with 80000 vertices, beyond the 65536
    // that a 16-bit index can tell apart, while 8191 segments need 65528.
    for (const BuildCase& c : cases) {
        DividerClass& divider = Make();
        EXPECT_EQ(divider.BuildFromPath(Path(c.points, c.count), c.width, c.height, "wall.bmp"), c.segments) << c.name;
        EXPECT_EQ(divider.SegmentCount(), c.segments) << c.name;
        EXPECT_EQ(divider.Vertices().size(), static_cast<std::size_t>(8 * c.segments)) << c.name;
        if (c.segments == 0) {
            EXPECT_TRUE(divider.Indices().empty()) << c.name;
        }
        // Removes the divider from the global list before the next case makes its own.
        delete &divider;
    }
}

TEST_F(DividerTest, OneSegmentHasAStartCapAndNoEndCap) {
    DividerClass& divider = Make();
    ASSERT_EQ(divider.BuildFromPath(Path({{0, 0, 0}, {4, 0, 0}}), 1, 1, "wall.bmp"), 1);
    const DividerSegment& segment = divider.Segment(0);
    EXPECT_TRUE(segment.startCap);
    EXPECT_FALSE(segment.endCap);
    // The two sides and the top take 18 indices and a cap takes 6. With both caps it would be 30.
    EXPECT_EQ(segment.indexCount, 24);
    EXPECT_EQ(divider.Indices().size(), 24u);
    // The band: base on the path, top 1 up, far side 1 to the left of the path's direction (+z for +x).
    const auto& v = divider.Vertices();
    EXPECT_NEAR(v[0].x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(v[1].y, 1.0f);
    EXPECT_FLOAT_EQ(v[3].z, 1.0f);
    // The second half of a segment's eight vertices repeats the same outline at its far end.
    EXPECT_NEAR(v[4].x, 4.0f, 1e-3f);
    // The last end never lies a whole segment from the first: the texture runs to the fraction it covers.
    EXPECT_NEAR(v[4].u, 0.9999f, 1e-4f);
    EXPECT_FLOAT_EQ(v[2].v, 0.55f);
}

TEST_F(DividerTest, BrokenSegmentsLeaveGapsClosedByCaps) {
    DividerClass& divider = Make();
    ASSERT_EQ(divider.BuildFromPath(Path({{0, 0, 0}, {12, 0, 0}}), 1, 1, "wall.bmp"), 4);
    // The digest covers the broken state: it changes with the break and returns to this value once
    // the segment is mended.
    const std::uint64_t whole = divider.Digest();
    divider.Segment(1).SetBroken(true);
    EXPECT_NE(divider.Digest(), whole);
    EXPECT_TRUE(divider.Segment(0).startCap);
    EXPECT_FALSE(divider.Segment(0).endCap) << "the first segment takes only its start cap";
    EXPECT_TRUE(divider.Segment(2).startCap);
    EXPECT_FALSE(divider.Segment(2).endCap);
    EXPECT_TRUE(divider.Segment(3).endCap);
    // Three segments remain with one cap each, 3 x 24 = 72. The broken one adds no indices.
    EXPECT_EQ(divider.Indices().size(), 72u);
    // Segments are 3 long, so x = 4.5 is the middle of the broken segment 1 and x = 7.5 the middle
    // of segment 2, which still stands.
    EXPECT_FALSE(divider.Segment(1).HitsLine({4.5f, 0.5f, -5}, {4.5f, 0.5f, 5}));
    EXPECT_TRUE(divider.Segment(2).HitsLine({7.5f, 0.5f, -5}, {7.5f, 0.5f, 5}));
    divider.Segment(1).SetBroken(false);
    EXPECT_EQ(divider.Digest(), whole);
}

TEST_F(DividerTest, TheBandStandsOnTheGroundOrItsNearestEdge) {
    // Ground rising with x over a land of 2 x 2 tiles from (0, 0).
    FakeWorldTextures textures;
    LandSystemClass land(&textures);
    LandFixture fixture;
    // The height is 6 at x = 10. At x = -30 the nearest land is the edge at x = 0, where it is 5.
    fixture.ground = [](float x, float) { return 5.0f + 0.1f * x; };
    MemoryWorldStream written;
    const std::int32_t end = fixture.Write(written, textures);
    MemoryWorldStream file(written.Bytes());
    // The version is a global that reading the land depends on, so it is set before the read and
    // put back at the end.
    WorldFileVersion = 2;
    ASSERT_TRUE(land.Read(file, end));
    struct GroundCase {
        const char* name;
        float x0;
        bool withLand;
        float baseY; // the first vertex
    };
    const GroundCase cases[] = {
        {"on the land", 10.0f, true, 6.0f},
        {"off its edge: the edge's height", -30.0f, true, 5.0f},
        {"without a land the path's own height", 10.0f, false, 99.0f},
    };
    for (const GroundCase& c : cases) {
        // Dividers find the land through this global pointer when they are built, so it is set
        // before each build. The path's own height of 99 counts only while the pointer is null.
        EnvironmentLand = c.withLand ? &land : nullptr;
        DividerClass& divider = Make();
        ASSERT_EQ(divider.BuildFromPath(Path({{c.x0, 99, 50}, {c.x0 + 12, 99, 50}}), 1, 1, "wall.bmp"), 4) << c.name;
        EXPECT_NEAR(divider.Vertices()[0].y, c.baseY, 0.01f) << c.name;
        EXPECT_NEAR(divider.Vertices()[1].y, c.baseY + 1.0f, 0.01f) << c.name << ": the top";
        delete &divider;
    }
    // The land is local to this test, and a pointer left here would dangle in the next one.
    EnvironmentLand = nullptr;
    WorldFileVersion = -1;
}

TEST_F(DividerTest, LineQueriesAddOneHitPerTriangleCrossed) {
    DividerClass& divider = Make();
    // Width 1, height 2: one segment of a 4-unit wall from z = 0 to z = 1.
    ASSERT_EQ(divider.BuildFromPath(Path({{0, 0, 0}, {4, 0, 0}}), 1, 2, "wall.bmp"), 1);
    struct LineCase {
        const char* name;
        engine::Vector3 from, to;
        std::int32_t hits;
    };
    const LineCase cases[] = {
        {"through both sides", {2.2f, 1.1f, -5}, {2.2f, 1.1f, 5}, 2},
        {"down through the top", {2.2f, 5, 0.4f}, {2.2f, -5, 0.4f}, 1},
        {"along beside it", {-5, 1, 3}, {9, 1, 3}, 0},
        {"stopping short of it", {2.2f, 1.1f, -5}, {2.2f, 1.1f, -1}, 0},
    };
    // A line across the wall meets the sides at z = 0 and z = 1, one triangle each. A line
    // straight down meets the top only, because the base has no triangles.
    for (const LineCase& c : cases) {
        EXPECT_EQ(Collideable::AnyHitOnLine(c.from, c.to, Collideable::CategoryDividerSegment), c.hits > 0) << c.name;
        EXPECT_EQ(TheLineHitList.Count(), c.hits) << c.name;
        for (std::int32_t i = 0; i < TheLineHitList.Count(); ++i) {
            // The collideable is the segment and not the divider, so a hit tells which piece of
            // the wall was struck.
            EXPECT_EQ(TheLineHitList[i].object, &divider.Segment(0)) << c.name;
        }
    }
}

// Builds a divider's payload in memory: 272 bytes of style, width, height, name and count, then 60
// bytes for each point. The count and the number of points written are separate, so that a file
// cut short can be made.
MemoryWorldStream Chunk(std::int32_t count, std::int32_t pointsWritten, const char* name, bool terminated = true) {
    MemoryWorldStream s;
    s.Int(3).Float(0.5f).Float(1.0f);
    char field[DividerClass::kTextureNameSize];
    // Without a terminator the whole field is filled with letters. The empty name given with it
    // copies nothing, so no zero byte is left in the field.
    std::memset(field, terminated ? 0 : 'a', sizeof field);
    std::memcpy(field, name, std::strlen(name));
    s.Write(field, 1, sizeof field);
    s.Int(count);
    for (std::int32_t i = 0; i < pointsWritten; ++i) {
        s.Zeros(48).Float(static_cast<float>(i) * 5.0f).Float(0.0f).Float(0.0f);
    }
    s.Rewind();
    return s;
}

TEST_F(DividerTest, ReadsAndWritesItsChunk) {
    MemoryWorldStream in = Chunk(3, 3, "hedge.bmp");
    DividerClass& divider = Make();
    // The size passed is 0 and the read still succeeds, so the length must come from the count
    // inside the payload.
    ASSERT_TRUE(divider.Read(in, 0));
    EXPECT_EQ(divider.style, 3);
    EXPECT_FLOAT_EQ(divider.Width(), 0.5f);
    EXPECT_STREQ(divider.TextureName(), "hedge.bmp");
    EXPECT_EQ(divider.Path().count, 3);
    // The points stand 5 apart, which makes a path of 10. Segments are 2 x 1 + 0.5 = 2.5 long, so
    // there are 4.
    EXPECT_EQ(divider.SegmentCount(), 4);

    MemoryWorldStream out;
    divider.Write(out);
    // The divider writes the size field and the payload, 4 + 452 bytes. The end marker that the
    // size also counts is not among them.
    ASSERT_EQ(out.Bytes().size(), 4u + 272u + 3u * 60u);
    std::int32_t size = 0;
    std::memcpy(&size, out.Bytes().data(), 4);
    EXPECT_EQ(size, 276 + 60 * 3) << "the payload and its end marker";
    EXPECT_TRUE(std::equal(out.Bytes().begin() + 4, out.Bytes().end(), in.Bytes().begin()));
}

TEST_F(DividerTest, RefusesChunksThatCannotBeRight) {
    struct ChunkCase {
        const char* name;
        std::int32_t count, written;
        bool read;
    };
    const ChunkCase cases[] = {
        {"more points than the list holds", 300, 300, false},
        {"fewer points than the count", 4, 2, false},
        {"a negative count", -1, 0, false},
        {"one point reads but builds nothing", 1, 1, true},
    };
    // Refusing a chunk and building nothing are different results: a single point is valid data,
    // so the read succeeds, yet it leaves no segments.
    for (const ChunkCase& c : cases) {
        MemoryWorldStream in = Chunk(c.count, c.written, "wall.bmp");
        DividerClass& divider = Make();
        EXPECT_EQ(divider.Read(in, 0), c.read) << c.name;
        EXPECT_EQ(divider.SegmentCount(), 0) << c.name;
        delete &divider;
    }
    MemoryWorldStream unterminated = Chunk(2, 2, "", false);
    DividerClass& divider = Make();
    ASSERT_TRUE(divider.Read(unterminated, 0));
    // The last byte of the field is given up for the terminator, so 255 of the 256 letters remain.
    EXPECT_EQ(std::strlen(divider.TextureName()), 255u);
}

TEST_F(DividerTest, TheWorldFileReadsDividersByTheirCountAndWritesTheirTrueSize) {
    std::vector<datakit::WldDividerPoint> points(3);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].position = {6.0f * static_cast<float>(i), 0.0f, 0.0f};
    }
    // The first chunk states 336 = 276 + 60, while its three points need 456. A reader that
    // trusted the stated size would stop inside the points and lose the divider that follows.
    const std::string payload = datakit::WldDividerPayload(0, 1.0f, 1.0f, "wall.bmp", points);
    // The old writer's size, right for one point only, then a divider after it.
    const std::string file = datakit::WldHeaderChunk() + datakit::WldChunk(ChunkDivider, 336, payload) +
                             datakit::WldChunk(ChunkDivider, payload) + datakit::WldEndChunk();
    testsupport::FixtureFolder folder;
    testsupport::ScopedCurrentFolder inside(folder.Path());
    folder.WriteFile("map.wld", file);
    DividerChunk owner;
    {
        WorldFileStream stream("map.wld", "rb");
        WorldFileReader reader(stream, nullptr);
        reader.SetOwner(ChunkDivider, &owner);
        ASSERT_TRUE(reader.ReadChunks());
    }
    ASSERT_NE(DividerClass::First(), nullptr);
    ASSERT_NE(DividerClass::First()->Next(), nullptr);
    // The list runs newest first, so this is the first divider of the file, the one whose stated
    // size was wrong. Its path of 12 in segments of 3 gives 4.
    EXPECT_EQ(DividerClass::First()->Next()->SegmentCount(), 4);
    {
        WorldFileStream stream("written.wld", "wb");
        WorldFileWriter writer(stream, nullptr);
        writer.SetOwner(ChunkDivider, &owner);
        ASSERT_TRUE(writer.WriteWorld());
    }
    // Both chunks now carry the size worked out from their payload. The payloads are the same, so
    // the comparison does not depend on the order in which dividers are written.
    const std::string expected =
        datakit::WldHeaderChunk() + datakit::WldChunk(ChunkDivider, payload) + datakit::WldChunk(ChunkDivider, payload);
    const std::vector<std::uint8_t> bytes = *QN_Util::ReadFileBytes("written.wld");
    const std::string written(bytes.begin(), bytes.end());
    // Only the beginning is compared, which leaves open what the writer puts after the dividers.
    EXPECT_EQ(written.substr(0, expected.size()), expected);
}

TEST_F(DividerTest, TheListHoldsEveryDividerNewestFirst) {
    DividerClass& first = Make();
    DividerClass& second = Make();
    EXPECT_EQ(DividerClass::First(), &second);
    EXPECT_EQ(second.Next(), &first);
    // Deleting the newest divider must move the head of the list on to the one before it.
    delete &second;
    EXPECT_EQ(DividerClass::First(), &first);
    FreeAllDividers();
    EXPECT_EQ(DividerClass::First(), nullptr);
}

} // namespace
} // namespace worldtest
