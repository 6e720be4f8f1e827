/*
 * Tests how a world's sector tree decides which sectors a camera lists, and in what order. The
 * fixture starts each test with a world that is a single sector; helpers put plane sectors above
 * it by replacing the root, then a camera is added and its sector list is read back. The tree has
 * to be shaped before the camera looks, or the list must be rebuilt by hand. A camera has to leave
 * the world before either is destroyed.
 */
#include "engine/world/sectors/World.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/SectorTree.h"
#include "tests/engine/world/support/WorldTestFixture.h"
#include "tests/engine/world/support/WorldWalks.h"

#include <vector>

namespace enginetest {
namespace {

using engine::BBox;
using engine::Camera;
using engine::EngineWorld;
using engine::PlaneSector;
using engine::Vector3;
using engine::WorldSector;

class SectorTreeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world = engine::WorldCreate(&kEverywhere);
        ASSERT_NE(world, nullptr);
    }
    void TearDown() override {
        // Null when the test made no camera or has already destroyed its own.
        if (camera != nullptr) {
            engine::WorldRemoveCamera(world, camera);
            DestroyCamera(camera);
        }
        engine::WorldDestroy(world);
    }

    // A fresh world; no camera may be in the old one.
    void ResetWorld() {
        engine::WorldDestroy(world);
        world = engine::WorldCreate(&kEverywhere);
    }

    // Splits the world's one sector on x at 0: it becomes the left child of a new sector over all of space.
    PlaneSector* SplitOnX(float leftExtent, float rightExtent) {
        // The cast holds only while the root is still a lone world sector, so this runs once per
        // fresh world.
        left = static_cast<WorldSector*>(world->root);
        // Both children span all of space, so the extents, not the boxes, decide which side is
        // visited.
        right = engine::WorldSectorCreate(&kEverywhere);
        auto* plane = engine::PlaneSectorCreate(engine::SectorTypePlaneX, 0.0f, left, right, leftExtent, rightExtent);
        world->root = plane;
        engine::WorldBuildSectorMeshes(world);
        return plane;
    }

    // Grows the world's one sector into a chain of `count` sectors over all of space whose every split visits both
    // sides.
    void Chain(std::int32_t count) {
        engine::Sector* tail = world->root;
        // Starts at 1 because the original sector counts: 50 gives 49 planes over 50 world
        // sectors, with the original deepest.
        for (std::int32_t i = 1; i < count; ++i) {
            // Extents of twice kFar lie past either end of the space on both sides, so no frustum
            // inside it can skip a child.
            tail = engine::PlaneSectorCreate(engine::SectorTypePlaneX, 0.0f, engine::WorldSectorCreate(&kEverywhere),
                                             tail, kFar * 2, -kFar * 2);
        }
        world->root = tail;
        engine::WorldBuildSectorMeshes(world);
    }

    void LookFrom(const Vector3& position, float window = 0.1f) {
        camera = MakeCamera(position, window);
        engine::WorldAddCamera(world, camera);
        engine::FrameSyncDirty();
    }

    // Returns a copy, so later rebuilds of the camera's list don't change it.
    std::vector<WorldSector*> Listed() const {
        const engine::CameraSectorList* list = engine::CameraGetSectorList(camera);
        return {list->sectors, list->sectors + list->count};
    }

    EngineWorld* world = nullptr;
    Camera* camera = nullptr;
    WorldSector* left = nullptr;
    WorldSector* right = nullptr;
};

TEST_F(SectorTreeTest, ACreatedWorldHasOneEmptySectorOverItsBox) {
    ASSERT_EQ(world->root->type, engine::SectorTypeWorld);
    auto* sector = static_cast<WorldSector*>(world->root);
    EXPECT_EQ(engine::WorldSectorGetNumTriangles(sector), 0);
    EXPECT_EQ(sector->meshHeader, engine::MeshHeaderEmpty());
    EXPECT_EQ(sector->box.sup.x, kFar);
    EXPECT_EQ(sector->box.inf.z, -kFar);
    EXPECT_EQ(world->renderOrder, engine::WorldRenderBackToFront);
    EXPECT_EQ(engine::WorldSectorGetWorld(sector), world);
    BBox box{};
    engine::WorldCalcBoundingBox(world, &box);
    EXPECT_EQ(box.inf.y, -kFar);
    EXPECT_EQ(box.sup.y, kFar);
}

TEST_F(SectorTreeTest, TheSectorListFollowsTheFrustum) {
    struct Case {
        const char* name;
        float cameraX;
        float window;
        std::int32_t renderOrder;
        // With one sector listed, this says which one it is.
        bool rightFirst;
        std::size_t listed;
    };
    const Case cases[] = {
        {"left of the plane sees the left", -500.0f, 0.1f, engine::WorldRenderBackToFront, false, 1},
        {"right of the plane sees the right", 500.0f, 0.1f, engine::WorldRenderBackToFront, true, 1},
        {"on the plane, back to front: right first", 0.0f, 1.0f, engine::WorldRenderBackToFront, true, 2},
        {"on the plane, front to back: left first", 0.0f, 1.0f, engine::WorldRenderFrontToBack, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        SplitOnX(0.0f, 0.0f);
        // Set before the camera is added, so the list is built in this order.
        world->renderOrder = c.renderOrder;
        LookFrom({c.cameraX, 0.0f, 0.0f}, c.window);
        const std::vector<WorldSector*> listed = Listed();
        ASSERT_EQ(listed.size(), c.listed);
        EXPECT_EQ(listed.front(), c.rightFirst ? right : left);
        engine::WorldRemoveCamera(world, camera);
        DestroyCamera(camera);
        // Keeps TearDown from removing and destroying the same camera again.
        camera = nullptr;
    }
}

TEST_F(SectorTreeTest, AFrustumBoxEndingAtAnExtentDescendsToOneSide) {
    PlaneSector* plane = SplitOnX(kFar, kFar);
    LookFrom({-500.0f, 0.0f, 0.0f});
    const BBox frustum = camera->frustumBoundBox;
    // The left side is visited only if the frustum box starts below leftExtent; equality is not
    // enough, so just the right is listed.
    plane->leftExtent = frustum.inf.x;
    plane->rightExtent = -kFar;
    // The extents changed after LookFrom, so the list is rebuilt explicitly.
    engine::CameraBuildSectorList(camera);
    EXPECT_EQ(Listed(), std::vector<WorldSector*>{right});

    plane->leftExtent = kFar;
    plane->rightExtent = frustum.sup.x;
    engine::CameraBuildSectorList(camera);
    EXPECT_EQ(Listed(), std::vector<WorldSector*>{left});
}

TEST_F(SectorTreeTest, ASectorBehindOnePlaneIsNeverListed) {
    // The upper corner comes first. The box is unbounded in x and y but ends at z = -10, so only
    // its depth can exclude it.
    const BBox behind{{kFar, kFar, -10.0f}, {-kFar, -kFar, -kFar}};
    static_cast<WorldSector*>(world->root)->box = behind;
    LookFrom({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Listed().empty());
}

TEST_F(SectorTreeTest, TheListGrowsByFiftyEntries) {
    Chain(50);
    LookFrom({0.0f, 0.0f, 0.0f});
    // Exactly 50 entries fill the first block without growing it; the 51st below takes capacity to
    // 100.
    EXPECT_EQ(engine::CameraGetSectorList(camera)->capacity, 50);
    engine::WorldRemoveCamera(world, camera);
    // The pointer stays set until LookFrom replaces it, so no fatal assertion may come in between.
    DestroyCamera(camera);

    ResetWorld();
    Chain(51);
    LookFrom({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Listed().size(), 51u);
    EXPECT_EQ(engine::CameraGetSectorList(camera)->capacity, 100);
}

} // namespace
} // namespace enginetest
