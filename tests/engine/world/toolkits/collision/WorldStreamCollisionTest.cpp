/*
 * Builds a world of several sectors with collision data, writes it to bytes, reads it back and
 * checks that the copy answers like the original. The two worlds hold different pointers, so
 * sectors are matched by their place in the sector walk and polygons by their index. The lists of
 * such pairs are then compared line by line, order included.
 */
#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/sectors/WorldStream.h"
#include "engine/world/toolkits/collision/WorldIntersections.h"
#include "tests/engine/world/toolkits/support/ModelToolkitsTest.h"
#include "tools/modelkit/world/KitWorld.h"

#include <random>

namespace enginetest {
namespace {

using engine::EngineWorld;
using engine::WorldSector;

// Gives null when the bytes hold no world chunk. The stream is closed either way, and the caller
// has to destroy the world it gets.
EngineWorld* ReadWorld(const std::string& bytes) {
    engine::Stream* stream = ReadingStream(bytes);
    EngineWorld* world = nullptr;
    if (engine::StreamFindChunk(stream, engine::ChunkTypeWorld, nullptr, nullptr) != 0) {
        world = engine::WorldStreamRead(stream);
    }
    engine::StreamClose(stream, nullptr);
    return world;
}

std::vector<WorldSector*> SectorsOf(EngineWorld* world) {
    std::vector<WorldSector*> sectors;
    engine::WorldForAllWorldSectors(
        world,
        [](WorldSector* sector, void* data) {
            static_cast<std::vector<WorldSector*>*>(data)->push_back(sector);
            return sector;
        },
        &sectors);
    return sectors;
}

// (sector number, polygon) of every hit, in the order met.
std::vector<std::pair<std::int32_t, std::int32_t>> Hits(EngineWorld* world, const engine::Line& line) {
    // The callback receives a single data pointer, so the sector list and the growing result
    // travel in one struct.
    struct Walk {
        std::vector<WorldSector*> sectors;
        std::vector<std::pair<std::int32_t, std::int32_t>> hits;
    } walk{SectorsOf(world), {}};
    engine::Intersection intersection{};
    intersection.type = engine::IntersectionLine;
    intersection.t.line = line;
    engine::WorldForAllIntersections(
        world, &intersection,
        [](engine::Intersection*, WorldSector* sector, engine::CollisionTriangle* triangle, float, void* data) {
            auto& w = *static_cast<Walk*>(data);
            // The place in the list serves as the sector number: the second sector walked gives 1
            // in both worlds, though its address differs.
            const auto number = std::find(w.sectors.begin(), w.sectors.end(), sector) - w.sectors.begin();
            w.hits.emplace_back(static_cast<std::int32_t>(number), triangle->index);
            return triangle;
        },
        &walk);
    return walk.hits;
}

class WorldStreamCollisionTest : public ModelToolkitsTest {};

TEST_F(WorldStreamCollisionTest, SectorTreesAndArraysTravelWithTheWorldAndAnswerTheSame) {
    EngineWorld* world = modelkit::MakeKitWorld();
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(engine::WorldBuildCollisionData(world, nullptr), world);
    const std::vector<WorldSector*> sectors = SectorsOf(world);
    // One sector would not do, because sectors[1] is used from here on.
    ASSERT_GT(sectors.size(), 1u);
    // The array goes on the second sector, so the reader has to put it back on the right one and
    // not just on the first.
    engine::WorldSectorAddUserDataArray(sectors[1], "cover", engine::UserDataInt, 1);
    engine::UserDataArraySetInt(engine::WorldSectorGetUserDataArray(sectors[1], 0), 0, 3);
    const std::string bytes = modelkit::WorldFile(world);
    ASSERT_FALSE(bytes.empty());

    EngineWorld* read = ReadWorld(bytes);
    ASSERT_NE(read, nullptr);
    const std::vector<WorldSector*> readSectors = SectorsOf(read);
    ASSERT_EQ(readSectors.size(), sectors.size());
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        // Only the presence of collision data is compared here; whether it gives the same answers
        // is left to the lines cast below.
        EXPECT_EQ(engine::WorldSectorGetCollisionData(readSectors[i]) != nullptr,
                  engine::WorldSectorGetCollisionData(sectors[i]) != nullptr);
    }
    EXPECT_TRUE(engine::WorldHasCollisionData(read));
    ASSERT_EQ(engine::WorldSectorGetUserDataArrayCount(readSectors[1]), 1);
    EXPECT_EQ(engine::UserDataArrayGetInt(engine::WorldSectorGetUserDataArray(readSectors[1], 0), 0), 3);
    // The materials' textures are not found here (no data set), so the first reading drops them; after that the
    // world writes the same bytes every time.
    const std::string once = modelkit::WorldFile(read);
    EngineWorld* again = ReadWorld(once);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(modelkit::WorldFile(again), once);
    engine::WorldDestroy(again);

    // Sight lines across the ground and rays from above meet the same polygons in the same order in both.
    std::mt19937 random(108);
    std::uniform_real_distribution<float> across(0.0f, 256.0f);
    std::size_t found = 0;
    for (std::int32_t i = 0; i < 200; ++i) {
        // Even rounds drop from height 60 to -20, odd rounds run almost level from 2 to 1. Each
        // line is built once and cast through both worlds.
        const engine::Vector3 start{across(random), i % 2 == 0 ? 60.0f : 2.0f, across(random)};
        const engine::Line line{start, {across(random), i % 2 == 0 ? -20.0f : 1.0f, across(random)}};
        const auto hits = Hits(world, line);
        EXPECT_EQ(Hits(read, line), hits) << i;
        found += hits.size();
    }
    // Two empty lists are equal as well, so without this floor the comparison could pass with no
    // line hitting anything.
    EXPECT_GT(found, 100u);
    engine::WorldDestroy(read);
    engine::WorldDestroy(world);
}

} // namespace
} // namespace enginetest
