/*
 * Exercises an atomic's levels of detail: choosing a level from camera depth, hiding, pinning,
 * cloning and streaming. MakeDetailed gives the atomic one geometry per level and a range, and
 * LevelSeen runs the selection inside a camera update and reads back the level stored for the
 * atomic. Selecting a level swaps atomic->geometry, so the tests compare that pointer with the
 * entries of levels_. The stream tests rely on the current level being written as the atomic's own
 * geometry, with the others in the plugin's chunk.
 */
#include "engine/world/toolkits/lod/LodAtomic.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/support/TestModels.h"
#include "tests/engine/world/toolkits/support/ModelToolkitsTest.h"

#include <array>

namespace enginetest {
namespace {

using engine::Atomic;
using engine::Clump;
using engine::Geometry;

class LodAtomicTest : public ModelToolkitsTest {
protected:
    // A clump whose atomic has a geometry of its own for each level, with the given far range.
    Clump* MakeDetailed(const engine::Vector3& position, float range) {
        Clump* clump = MakeClump(position);
        Atomic* atomic = FirstAtomic(clump);
        for (std::int32_t level = 0; level < engine::kLodLevelCount; ++level) {
            // A different size for each level: level 0 gets 1, level 9 gets 10. The tests tell
            // levels apart by pointer.
            levels_[static_cast<std::size_t>(level)] = MakePointGeometry(1.0f + static_cast<float>(level));
            EXPECT_EQ(engine::LODAtomicSetGeometry(atomic, level, levels_[static_cast<std::size_t>(level)]), atomic);
            // The atomic's record now holds the reference, so the pointer kept in levels_ is good
            // only while the atomic, or a copy of it, still holds that level.
            engine::GeometryDestroy(levels_[static_cast<std::size_t>(level)]);
        }
        engine::LODAtomicSetRange(atomic, range);
        return clump;
    }

    // The level a draw by a camera at the origin looking along +z chooses for the atomic.
    static std::int32_t LevelSeen(Atomic* atomic) {
        engine::Camera* camera = MakeCamera({0.0f, 0.0f, 0.0f});
        // The selection measures depth against the camera being updated, so it has to run between
        // the begin and end calls.
        EXPECT_NE(engine::CameraBeginUpdate(camera), nullptr);
        engine::LODAtomicSelectLevel(atomic);
        engine::CameraEndUpdate(camera);
        DestroyCamera(camera);
        // The chosen level is kept with the atomic, so it can be read after the camera is gone.
        return engine::LODAtomicGetCurrentLevel(atomic);
    }

    // Borrowed pointers for comparison; each test that uses them fills them anew, and none
    // releases them at its end.
    std::array<Geometry*, engine::kLodLevelCount> levels_{};
};

TEST_F(LodAtomicTest, TheLevelIsTheDepthInFrontOfTheCameraInTenthsOfTheRange) {
    // With a range of 100, each level spans 10 units of depth: 25 gives 2 and 95 gives 9. A depth
    // of 150 would give 15 and is held at 9; -30, behind the camera, is held at 0. The point 50 to
    // the side and 10 ahead gives 1, although its distance of about 51 would give 5, which shows
    // that depth counts and not distance.
    const struct {
        engine::Vector3 position;
        std::int32_t level;
    } cases[] = {
        {{0.0f, 0.0f, 25.0f}, 2},  {{0.0f, 0.0f, 95.0f}, 9},  {{0.0f, 0.0f, 150.0f}, 9},
        {{0.0f, 0.0f, -30.0f}, 0}, {{50.0f, 0.0f, 10.0f}, 1}, {{0.0f, 0.0f, 5.0f}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position.z);
        Clump* clump = MakeDetailed(c.position, 100.0f);
        Atomic* atomic = FirstAtomic(clump);
        EXPECT_EQ(LevelSeen(atomic), c.level);
        EXPECT_EQ(atomic->geometry, levels_[static_cast<std::size_t>(c.level)]);
        engine::ClumpDestroy(clump);
    }
}

TEST_F(LodAtomicTest, ARecordWithoutARangeStaysAtTheFinestLevel) {
    Clump* clump = MakeClump({0.0f, 0.0f, 40.0f});
    Atomic* atomic = FirstAtomic(clump);
    Geometry* own = atomic->geometry;
    // Without a record the getters answer -1 for both range and level, and selecting returns null.
    EXPECT_EQ(engine::LODAtomicGetRange(atomic), -1.0f);
    EXPECT_EQ(engine::LODAtomicGetCurrentLevel(atomic), -1);
    EXPECT_EQ(engine::LODAtomicSelectLevel(atomic), nullptr); // no record yet
    Geometry* coarse = MakePointGeometry(3.0f);
    // Setting any level creates the record, here through level 5, while the range stays at -1
    // until it is set.
    engine::LODAtomicSetGeometry(atomic, 5, coarse);
    engine::GeometryDestroy(coarse);
    // The record took the atomic's geometry as level 0.
    EXPECT_EQ(engine::LODAtomicGetGeometry(atomic, 0), own);
    EXPECT_EQ(engine::LODAtomicGetRange(atomic), -1.0f);
    // At a depth of 40 a range of 100 would choose level 4; with the range still -1 the choice
    // stays at 0.
    EXPECT_EQ(LevelSeen(atomic), 0);
    EXPECT_EQ(atomic->geometry, own);
    engine::ClumpDestroy(clump);
}

TEST_F(LodAtomicTest, ALevelWithoutGeometryHidesTheAtomic) {
    // Depth 45 in a range of 100 falls on level 4, the one emptied below.
    Clump* clump = MakeDetailed({0.0f, 0.0f, 45.0f}, 100.0f);
    Atomic* atomic = FirstAtomic(clump);
    engine::LODAtomicSetGeometry(atomic, 4, nullptr);
    engine::Camera* camera = MakeCamera({0.0f, 0.0f, 0.0f});
    ASSERT_NE(engine::CameraBeginUpdate(camera), nullptr);
    // Goes through the render callback, not the selection directly, to show that the hook selects
    // the level and draws nothing when it is empty. The level still becomes 4 and the atomic's
    // geometry null.
    EXPECT_EQ(atomic->render(atomic), nullptr);
    EXPECT_EQ(engine::LODAtomicGetCurrentLevel(atomic), 4);
    EXPECT_EQ(atomic->geometry, nullptr);
    EXPECT_EQ(engine::LODAtomicSelectLevel(atomic), nullptr);
    engine::CameraEndUpdate(camera);
    DestroyCamera(camera);
    // What reads an atomic's geometry copes with none.
    engine::FrameSyncDirty();
    EXPECT_NE(engine::AtomicGetWorldBoundingSphere(atomic), nullptr);
    engine::ClumpDestroy(clump);
}

TEST_F(LodAtomicTest, SettingTheLevelPinsItUntilTheRenderIsHookedAgain) {
    Clump* clump = MakeDetailed({0.0f, 0.0f, 25.0f}, 100.0f);
    Atomic* atomic = FirstAtomic(clump);
    const engine::AtomicCallback hooked = atomic->render;
    EXPECT_NE(hooked, engine::AtomicDefaultRender);
    // Pinning puts the default render callback back, so later draws no longer choose a level by
    // depth.
    EXPECT_EQ(engine::LODAtomicSetCurrentLevel(atomic, 7), atomic);
    EXPECT_EQ(atomic->geometry, levels_[7]);
    EXPECT_EQ(atomic->render, engine::AtomicDefaultRender);
    engine::LODAtomicHookRender(atomic);
    EXPECT_EQ(atomic->render, hooked);
    EXPECT_EQ(LevelSeen(atomic), 2);
    // Levels run from 0 to 9, so 10 is refused with null.
    EXPECT_EQ(engine::LODAtomicSetCurrentLevel(atomic, 10), nullptr);
    engine::ClumpDestroy(clump);
}

TEST_F(LodAtomicTest, ACopySharesTheLevelsWithOneMoreReferenceEach) {
    Clump* clump = MakeDetailed({0.0f, 0.0f, 25.0f}, 100.0f);
    Atomic* atomic = FirstAtomic(clump);
    // Taken after MakeDetailed dropped its own reference, so the difference below comes from the
    // copy alone.
    const std::int16_t before = levels_[3]->refCount;
    Atomic* copy = engine::AtomicClone(atomic);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(engine::LODAtomicGetGeometry(copy, 3), levels_[3]);
    EXPECT_EQ(levels_[3]->refCount, before + 1);
    EXPECT_EQ(engine::LODAtomicGetRange(copy), 100.0f);
    // The copy was not added to the clump, so it needs its own destroy, which gives back its
    // references to the levels.
    engine::AtomicDestroy(copy);
    EXPECT_EQ(levels_[3]->refCount, before);
    engine::ClumpDestroy(clump);
}

TEST_F(LodAtomicTest, TheCurrentLevelIsTheAtomicsOwnGeometryInTheStream) {
    Clump* clump = MakeClump({0.0f, 0.0f, 0.0f});
    Atomic* atomic = FirstAtomic(clump);
    for (std::int32_t level = 0; level <= 4; ++level) {
        // Level n has 4 + n vertices, so the count alone identifies a level after reading: level 3
        // has 7 and level 4 has 8.
        levels_[static_cast<std::size_t>(level)] = MakeRingGeometry(4 + level, engine::GeometryPositions, {});
        engine::LODAtomicSetGeometry(atomic, level, levels_[static_cast<std::size_t>(level)]);
        engine::GeometryDestroy(levels_[static_cast<std::size_t>(level)]);
    }
    engine::LODAtomicSetRange(atomic, 80.0f);
    engine::LODAtomicSetCurrentLevel(atomic, 3);
    // Pinning level 3 removed the hook; it is put back before writing.
    engine::LODAtomicHookRender(atomic);
    const std::string bytes = Written(clump);
    const std::size_t body = ChunkBody(bytes, engine::kLodPluginId);
    ASSERT_LT(body, bytes.size());
    const std::uint32_t length = WordAt(bytes, body - 8);
    // The chunk holds a struct (header and 64 bytes) and four geometries, each with a header.
    // Level 3 is left out of the sum because the atomic already carries it as its own geometry.
    EXPECT_EQ(length, static_cast<std::uint32_t>(engine::kChunkHeaderSize + 64 + 4 * engine::kChunkHeaderSize) +
                          static_cast<std::uint32_t>(
                              engine::GeometryStreamGetSize(levels_[0]) + engine::GeometryStreamGetSize(levels_[1]) +
                              engine::GeometryStreamGetSize(levels_[2]) + engine::GeometryStreamGetSize(levels_[4])));
    EXPECT_EQ(WordAt(bytes, body), engine::ChunkTypeStruct);
    EXPECT_EQ(WordAt(bytes, body + 4), 64u);
    // Skips the struct's 12-byte header, then 20 bytes into its data.
    EXPECT_EQ(WordAt(bytes, body + 12 + 20), 3u); // the current level

    Clump* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    Atomic* readAtomic = FirstAtomic(read);
    EXPECT_EQ(engine::LODAtomicGetCurrentLevel(readAtomic), 3);
    // The reader puts the atomic's own geometry into the slot of the current level, so both are
    // one object.
    EXPECT_EQ(engine::LODAtomicGetGeometry(readAtomic, 3), readAtomic->geometry);
    EXPECT_EQ(readAtomic->geometry->numVertices, 7);
    EXPECT_EQ(engine::LODAtomicGetGeometry(readAtomic, 4)->numVertices, 8);
    EXPECT_EQ(engine::LODAtomicGetGeometry(readAtomic, 5), nullptr);
    EXPECT_EQ(engine::LODAtomicGetRange(readAtomic), 80.0f);
    EXPECT_NE(readAtomic->render, engine::AtomicDefaultRender);
    EXPECT_EQ(Written(read), bytes);
    engine::ClumpDestroy(read);
    engine::ClumpDestroy(clump);
}

TEST_F(LodAtomicTest, AStructOfAnotherLengthLeavesTheAtomicWithoutLevels) {
    Clump* clump = MakeDetailed({0.0f, 0.0f, 0.0f}, 100.0f);
    const std::string good = Written(clump);
    const std::size_t body = ChunkBody(good, engine::kLodPluginId);

    std::string longer = good;
    // Claims 68 bytes where the struct has 64. The model still loads, but the atomic gets no
    // levels.
    SetWordAt(longer, body + 4, 68);
    Clump* read = Read(longer);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(engine::LODAtomicGetCurrentLevel(FirstAtomic(read)), -1);
    EXPECT_EQ(engine::LODAtomicGetGeometry(FirstAtomic(read), 0), nullptr);
    engine::ClumpDestroy(read);

    // Without its struct chunk the atomic's extension does not read.
    std::string missing = good;
    SetWordAt(missing, body, 0x77);
    EXPECT_EQ(Read(missing), nullptr);
    // A geometry chunk that claims more than the sub-chunk holds leaves its level empty.
    std::string beyond = good;
    SetWordAt(beyond, body + 12 + 64 + 4, 0x7FFFFFF0);
    // A model that fails to read as a whole is accepted here too; the level is checked only if one
    // comes back.
    if (Clump* partial = Read(beyond)) {
        EXPECT_EQ(engine::LODAtomicGetGeometry(FirstAtomic(partial), 0), nullptr);
        engine::ClumpDestroy(partial);
    }
    engine::ClumpDestroy(clump);
}

} // namespace
} // namespace enginetest
