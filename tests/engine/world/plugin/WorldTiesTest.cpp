/*
 * Checks how atomics are tied to the world sectors their bounds reach, and how rendering and clump
 * walks use those ties. Adding a clump only joins it to the world; the ties appear when the dirty
 * frames are synchronised, so the tests call FrameSyncDirty before they look at sectors or render.
 * The fixture owns the world, the clumps and an optional camera, and takes them apart in that
 * dependency order. Render and sector callbacks are plain function pointers, so they report
 * through variables at namespace scope or through the data pointer.
 */
#include "engine/world/plugin/WorldTies.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/world/sectors/SectorTree.h"
#include "engine/world/sectors/World.h"
#include "tests/engine/world/support/WorldTestFixture.h"
#include "tests/engine/world/support/WorldWalks.h"

#include <algorithm>
#include <vector>

namespace enginetest {
namespace {

using engine::Atomic;
using engine::BBox;
using engine::Clump;
using engine::EngineWorld;
using engine::Vector3;
using engine::WorldSector;

// Counts calls of CountRender across all atomics that use it; SetUp puts it back to zero for each
// test.
std::int32_t renders = 0;

Atomic* CountRender(Atomic* atomic) {
    ++renders;
    return atomic;
}

// The sectors come in the order of the atomic's own tie walk, so tests that expect several of them
// should not rely on a fixed order.
std::vector<WorldSector*> TiedSectors(Atomic* atomic) {
    return Collect<WorldSector>(
        [atomic](auto callback, void* data) { engine::AtomicForAllWorldSectors(atomic, callback, data); });
}

class TiesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        renders = 0;
        world = engine::WorldCreate(&kEverywhere);
        ASSERT_NE(world, nullptr);
    }
    void TearDown() override {
        // A test may already have taken a clump out, and removing it a second time raises an
        // error, so the world is asked for first. Each clump is destroyed here either way.
        for (Clump* clump : clumps) {
            if (engine::ClumpGetWorld(clump) != nullptr) {
                engine::WorldRemoveClump(world, clump);
            }
            engine::ClumpDestroy(clump);
        }
        // Only some tests make a camera. It leaves the world before it is destroyed, and both
        // happen while the world still exists.
        if (camera != nullptr) {
            engine::WorldRemoveCamera(world, camera);
            DestroyCamera(camera);
        }
        engine::WorldDestroy(world);
    }

    // Three sectors over all of space, split on x at 0 and 10, whose splits end exactly at their planes.
    void ThreeSectors() {
        // The root of a newly created world is a single world sector, which is reused as the
        // leftmost one. The result is first below x = 0, second from 0 to 10 and third above 10.
        first = static_cast<WorldSector*>(world->root);
        second = engine::WorldSectorCreate(&kEverywhere);
        third = engine::WorldSectorCreate(&kEverywhere);
        auto* upper = engine::PlaneSectorCreate(engine::SectorTypePlaneX, 10.0f, second, third, 10.0f, 10.0f);
        world->root = engine::PlaneSectorCreate(engine::SectorTypePlaneX, 0.0f, first, upper, 0.0f, 0.0f);
        engine::WorldBuildSectorMeshes(world);
    }

    // The clump is recorded for TearDown, which destroys it. Its atomics have no ties until the
    // next FrameSyncDirty.
    Clump* AddClump(const Vector3& position, float radius = 1.0f) {
        Clump* clump = MakeClump(position, radius);
        clumps.push_back(clump);
        engine::WorldAddClump(world, clump);
        return clump;
    }

    void Render() {
        // A failed assertion here leaves only this helper, and the calling test goes on with its
        // own checks.
        ASSERT_NE(engine::CameraBeginUpdate(camera), nullptr);
        engine::WorldRender(world);
        engine::CameraEndUpdate(camera);
    }

    EngineWorld* world = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<Clump*> clumps;
    WorldSector* first = nullptr;
    WorldSector* second = nullptr;
    WorldSector* third = nullptr;
};

TEST_F(TiesTest, AnAtomicIsTiedAtTheNextSynchronisationNotOnAdding) {
    ThreeSectors();
    // The box around x = 5 runs from about 4 to 6 and stays between the planes at 0 and 10, so
    // only the middle sector is expected.
    Atomic* atomic = FirstAtomic(AddClump({5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(engine::AtomicGetWorld(atomic), world);
    EXPECT_TRUE(TiedSectors(atomic).empty());
    engine::FrameSyncDirty();
    EXPECT_EQ(TiedSectors(atomic), std::vector<WorldSector*>{second});
}

TEST_F(TiesTest, TiesFollowTheAtomicsBoxAgainstTheExtents) {
    ThreeSectors();
    // At x = 1.001 the box starts exactly at the extent 0 and must not be tied to the left sector.
    // At x = 0 it crosses that plane, and at 20 it starts near 19, beyond both planes.
    const float radius = 1.001f; // the point geometry's sphere
    const struct {
        const char* name;
        float x;
        std::vector<std::int32_t> sectors; // 0 first, 1 second, 2 third
    } cases[] = {
        {"a box whose minimum touches the left extent stays right", radius, {1}},
        {"a box across the first plane", 0.0f, {0, 1}},
        {"a box on the right of both planes", 20.0f, {2}},
        {"a box reaching past both planes", 5.0f, {0, 1, 2}},
    };
    const WorldSector* bySector[] = {first, second, third};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the case that expects three sectors gets the large radius: around x = 5 a radius of
        // 8 reaches from -3 to 13, past both planes. Clumps of earlier cases stay in the world but
        // do not disturb the check, which asks one atomic for its ties.
        Clump* clump = AddClump({c.x, 0.0f, 0.0f}, c.sectors.size() == 3 ? 8.0f : 1.0f);
        engine::FrameSyncDirty();
        std::vector<const WorldSector*> expected;
        for (std::int32_t index : c.sectors) {
            expected.push_back(bySector[index]);
        }
        std::vector<WorldSector*> tied = TiedSectors(FirstAtomic(clump));
        // Equal sizes together with each expected sector being found compare the two lists without
        // regard to order.
        EXPECT_EQ(tied.size(), expected.size());
        for (const WorldSector* sector : expected) {
            EXPECT_NE(std::find(tied.begin(), tied.end(), sector), tied.end());
        }
    }
}

TEST_F(TiesTest, OnlyCollisionAtomicsAreInTheCollisionList) {
    Atomic* collider = FirstAtomic(AddClump({0.0f, 0.0f, 0.0f}));
    Atomic* other = FirstAtomic(AddClump({0.0f, 0.0f, 0.0f}));
    // The flag is cleared before the synchronisation that makes the ties, so this atomic is tied
    // to the sector but kept out of its collision list.
    other->object.flags &= static_cast<std::uint8_t>(~engine::AtomicCollisionTest);
    engine::FrameSyncDirty();
    auto* sector = static_cast<WorldSector*>(world->root);
    const auto collect = [](Atomic* atomic, void* data) {
        static_cast<std::vector<Atomic*>*>(data)->push_back(atomic);
        return atomic;
    };
    std::vector<Atomic*> all;
    engine::WorldSectorForAllAtomics(sector, collect, &all);
    EXPECT_EQ(all, (std::vector<Atomic*>{collider, other}));
    std::vector<Atomic*> colliders;
    engine::WorldSectorForAllCollisionAtomics(sector, collect, &colliders);
    EXPECT_EQ(colliders, std::vector<Atomic*>{collider});
}

TEST_F(TiesTest, AWalkSurvivesTheCallbackTakingItsAtomicOut) {
    for (float x : {0.0f, 1.0f, 2.0f}) {
        AddClump({x, 0.0f, 0.0f});
    }
    engine::FrameSyncDirty();
    struct Walk {
        EngineWorld* world;
        std::int32_t visits;
    } walk{world, 0};
    engine::WorldSectorForAllAtomics(
        static_cast<WorldSector*>(world->root),
        [](Atomic* atomic, void* data) {
            auto* walk = static_cast<Walk*>(data);
            ++walk->visits;
            // This unlinks the very tie the walk is standing on, so the walk must have its next
            // step ready before it calls back. Three visits show that no atomic was skipped.
            engine::WorldRemoveClump(walk->world, atomic->clump);
            return atomic;
        },
        &walk);
    EXPECT_EQ(walk.visits, 3);
    EXPECT_TRUE(engine::LinkListIsEmpty(static_cast<WorldSector*>(world->root)->collisionAtomicTies));
}

TEST_F(TiesTest, AnAtomicOverSeveralVisibleSectorsIsDrawnOncePerFrame) {
    ThreeSectors();
    camera = MakeCamera({5.0f, 0.0f, -50.0f}, 1.0f);
    engine::WorldAddCamera(world, camera);
    Atomic* across = FirstAtomic(AddClump({5.0f, 0.0f, 0.0f}, 8.0f));
    Atomic* hidden = FirstAtomic(AddClump({5.0f, 0.0f, 0.0f}));
    Atomic* marked = FirstAtomic(AddClump({5.0f, 0.0f, 0.0f}));
    for (Atomic* atomic : {across, hidden, marked}) {
        atomic->render = CountRender;
    }
    // Without the render flag the atomic is neither drawn nor stamped, so its frame mark must keep
    // the value saved on the next line.
    hidden->object.flags &= static_cast<std::uint8_t>(~engine::AtomicRender);
    const std::uint16_t hiddenMark = hidden->renderFrame;
    engine::FrameSyncDirty();
    ASSERT_EQ(TiedSectors(across).size(), 3u);

    // The next frame's number: an atomic that already carries it counts as handled.
    marked->renderFrame = static_cast<std::uint16_t>(engine::engineInstance->worldFrameCounter + 1);
    Render();
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(across->renderFrame, engine::engineInstance->worldFrameCounter);
    EXPECT_EQ(hidden->renderFrame, hiddenMark);

    // In the second frame the mark set by hand is out of date, so both across and marked are
    // drawn: 1 + 2 = 3 renders, with hidden still left out.
    Render();
    EXPECT_EQ(renders, 3);
}

// Filled by the sector callbacks of the next test, which cannot capture anything because they are
// passed as plain function pointers.
std::vector<WorldSector*> rendered;

TEST_F(TiesTest, ASectorWhoseRenderFailsLosesOnlyItsAtomics) {
    ThreeSectors();
    camera = MakeCamera({5.0f, 0.0f, -50.0f}, 1.0f);
    engine::WorldAddCamera(world, camera);
    Atomic* inFirst = FirstAtomic(AddClump({-5.0f, 0.0f, 0.0f}));
    Atomic* inSecond = FirstAtomic(AddClump({5.0f, 0.0f, 0.0f}));
    inFirst->render = CountRender;
    inSecond->render = CountRender;
    engine::FrameSyncDirty();
    // Static so that the callback can read it without a capture. It is assigned separately because
    // a static initialiser would run only once.
    static WorldSector* failing = nullptr;
    failing = first;
    rendered.clear();
    engine::WorldSetSectorRenderCallback(world, [](WorldSector* sector) {
        rendered.push_back(sector);
        return sector == failing ? nullptr : sector;
    });
    Render();
    // The failing sector does not end the walk: all three sectors are called, but only the atomic
    // tied to the second one is drawn.
    EXPECT_EQ(rendered.size(), 3u);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(inSecond->renderFrame, engine::engineInstance->worldFrameCounter);

    // Null puts the default back; instancing renders every sector once, inside a camera update of the world.
    engine::WorldSetSectorRenderCallback(world, nullptr);
    EXPECT_EQ(engine::WorldGetSectorRenderCallback(world), engine::WorldSectorDefaultRender);
    engine::WorldSetSectorRenderCallback(world, [](WorldSector* sector) {
        rendered.push_back(sector);
        return sector;
    });
    rendered.clear();
    ASSERT_NE(engine::CameraBeginUpdate(camera), nullptr);
    EXPECT_EQ(engine::WorldInstance(world), 1);
    engine::CameraEndUpdate(camera);
    // Instancing visits the leaves from left to right, and afterwards only the finished flag
    // remains set, not the one for work in progress.
    EXPECT_EQ(rendered, (std::vector<WorldSector*>{first, second, third}));
    EXPECT_EQ(world->flags & (engine::WorldInstanced | engine::WorldInstancing), engine::WorldInstanced);
}

TEST_F(TiesTest, ClumpsOutsideTheFrustumAreVisitedRoundRobin) {
    ThreeSectors();
    camera = MakeCamera({-500.0f, 0.0f, 0.0f});
    engine::WorldAddCamera(world, camera);
    for (float x : {20.0f, 21.0f, 22.0f}) {
        ClumpSetCallback(AddClump({x, 0.0f, 0.0f}), [](Clump* clump, void* data) {
            static_cast<std::vector<Clump*>*>(data)->push_back(clump);
            return clump;
        });
    }
    engine::FrameSyncDirty();
    std::vector<Clump*> visited;
    engine::CameraForAllClumpsInFrustum(camera, &visited);
    ASSERT_TRUE(visited.empty());
    // More than there are: as many steps as clumps, one of them on the list's head.
    engine::CameraForAllClumpsNotInFrustum(camera, 10, &visited);
    ASSERT_EQ(visited.size(), 2u);
    engine::CameraForAllClumpsNotInFrustum(camera, 10, &visited);
    // The head is a step again, and the round goes on where it stopped.
    ASSERT_EQ(visited.size(), 4u);
    EXPECT_EQ(visited, (std::vector<Clump*>{clumps[2], clumps[1], clumps[0], clumps[2]}));

    // Taking out the clump at the cursor moves the cursor on.
    Clump* atCursor =
        engine::ClumpOfWorldLink(world->clumpCursor == &world->clumps ? world->clumps.next : world->clumpCursor);
    world->clumpCursor = &atCursor->inWorld;
    // Read before the removal, because unlinking the clump may change its own link.
    engine::EngineLink* after = atCursor->inWorld.next;
    engine::WorldRemoveClump(world, atCursor);
    EXPECT_EQ(world->clumpCursor, after);
    EXPECT_EQ(world->numClumps, 2);
}

TEST_F(TiesTest, ClumpsInTheFrustumAreVisitedOnceEach) {
    ThreeSectors();
    camera = MakeCamera({5.0f, 0.0f, -50.0f}, 1.0f);
    engine::WorldAddCamera(world, camera);
    std::int32_t visits = 0;
    engine::ClumpSetCallback(AddClump({5.0f, 0.0f, 0.0f}, 8.0f), [](Clump* clump, void* data) {
        ++*static_cast<std::int32_t*>(data);
        return clump;
    });
    engine::FrameSyncDirty();
    engine::CameraForAllClumpsInFrustum(camera, &visits);
    // The clump's large sphere reaches all three sectors, yet it is reported once, and the walk
    // for clumps outside the frustum does not report it at all.
    EXPECT_EQ(visits, 1);
    std::vector<Clump*> outside;
    engine::CameraForAllClumpsNotInFrustum(camera, 5, &outside);
    EXPECT_TRUE(outside.empty());
}

TEST_F(TiesTest, AClumpJoinsOneWorldAtATime) {
    Clump* clump = AddClump({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(engine::WorldAddClump(world, clump), nullptr);
    // The refused second add leaves the clump in its world, so the first removal below works and
    // only the second one fails, with a different code.
    EXPECT_EQ(PendingError(), 3);
    engine::WorldRemoveClump(world, clump);
    EXPECT_EQ(engine::WorldRemoveClump(world, clump), nullptr);
    EXPECT_EQ(PendingError(), 4);
    EXPECT_EQ(engine::AtomicGetWorld(FirstAtomic(clump)), nullptr);
}

} // namespace
} // namespace enginetest
