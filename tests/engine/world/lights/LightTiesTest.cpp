/*
 * Checks how lights are linked by ties to the sectors of a small world, and what walks starting
 * from a light, a sector or the world then visit. AddLight places a light and adds it to the
 * world, but a local light gets its ties only at the next FrameSyncDirty, so the tests sync before
 * they look at ties from either side. Global lights carry no ties and are reached through the
 * world instead. Gathered goes one step further and builds the light list of a sector as rendering
 * would.
 */
#include "engine/world/lights/LightTies.h"
#include "engine/world/plugin/WorldTies.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/plugin/PluginRegistry.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightList.h"
#include "engine/world/sectors/SectorTree.h"
#include "engine/world/sectors/World.h"
#include "tests/engine/world/support/WorldTestFixture.h"
#include "tests/engine/world/support/WorldWalks.h"

#include <vector>

namespace enginetest {
namespace {

using engine::BBox;
using engine::EngineWorld;
using engine::Light;
using engine::Vector3;
using engine::WorldSector;

std::vector<WorldSector*> SectorsOf(Light* light) {
    return Collect<WorldSector>(
        [light](auto callback, void* data) { engine::LightForAllWorldSectors(light, callback, data); });
}

class LightTiesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world = engine::WorldCreate(&kEverywhere);
        ASSERT_NE(world, nullptr);
        // Three sectors split on x at 0 and 10.
        first = static_cast<WorldSector*>(world->root);
        second = engine::WorldSectorCreate(&kEverywhere);
        third = engine::WorldSectorCreate(&kEverywhere);
        auto* upper = engine::PlaneSectorCreate(engine::SectorTypePlaneX, 10.0f, second, third, 10.0f, 10.0f);
        // The plane at 10 hangs below the root plane at 0, so first covers x below 0, second 0 to
        // 10 and third x above 10.
        world->root = engine::PlaneSectorCreate(engine::SectorTypePlaneX, 0.0f, first, upper, 0.0f, 0.0f);
        engine::WorldBuildSectorMeshes(world);
    }
    void TearDown() override {
        // The instance must not keep pointing at a world that is destroyed below.
        engine::engineInstance->currentWorld = nullptr;
        for (Light* light : lights) {
            // A test may already have taken the light out of the world, so only lights still in it
            // are removed.
            if (engine::LightGetWorld(light) != nullptr) {
                engine::WorldRemoveLight(world, light);
            }
            // The frame is read before the light is destroyed, since afterwards the light can no
            // longer be asked for it. A light made without AddLight may have none.
            engine::EngineFrame* frame = engine::LightGetFrame(light);
            engine::LightDestroy(light);
            if (frame != nullptr) {
                engine::FrameDestroy(frame);
            }
        }
        engine::WorldDestroy(world);
    }

    // Sets frame, position and radius before adding the light, and records it for TearDown, which
    // destroys both light and frame. No ties exist on return; the caller has to sync first.
    Light* AddLight(std::uint8_t type, const Vector3& position = {}, float radius = 1.0f) {
        Light* light = engine::LightCreate(type);
        lights.push_back(light);
        engine::EngineFrame* frame = engine::FrameCreate();
        engine::FrameTranslate(frame, &position, engine::MatrixCombineReplace);
        engine::LightSetFrame(light, frame);
        engine::LightSetRadius(light, radius);
        engine::WorldAddLight(world, light);
        return light;
    }

    // The lights the sector enumeration node would list, gathered while `world` is being rendered.
    std::vector<Light*> Gathered(WorldSector* sector) {
        // Gathering depends on the current world, so it is set just for this call and cleared
        // again before returning.
        engine::engineInstance->currentWorld = world;
        engine::Cluster cluster{};
        std::vector<Light*> gathered;
        // If the list cannot be reset, the result stays empty, which looks the same as a sector
        // without lights.
        if (engine::LightListReset(&cluster)) {
            engine::WorldSectorGatherLights(&cluster, sector);
            // The cluster's data is an array of light pointers with `used` entries. They are
            // copied out because the data is freed just below.
            auto* list = static_cast<Light**>(cluster.data);
            gathered.assign(list, list + cluster.used);
        }
        engine::ClusterDestroyData(&cluster);
        engine::engineInstance->currentWorld = nullptr;
        return gathered;
    }

    EngineWorld* world = nullptr;
    // Every light a test creates, including those it removes from the world itself; TearDown
    // destroys them.
    std::vector<Light*> lights;
    WorldSector* first = nullptr;
    WorldSector* second = nullptr;
    WorldSector* third = nullptr;
};

TEST_F(LightTiesTest, LocalLightsAreTiedAtTheNextSynchronisationAndFollowTheirReach) {
    // At x = 5 with radius 1 the light spans 4 to 6, which lies wholly inside second.
    Light* light = AddLight(engine::LightPoint, {5.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(engine::LightGetWorld(light), world);
    EXPECT_TRUE(SectorsOf(light).empty()) << "not on adding";
    engine::FrameSyncDirty();
    EXPECT_EQ(SectorsOf(light), std::vector<WorldSector*>{second});

    // The span is now 5 - 6 = -1 to 5 + 6 = 11, past the planes at 0 and at 10.
    engine::LightSetRadius(light, 6.0f);
    engine::FrameSyncDirty();
    EXPECT_EQ(SectorsOf(light).size(), 3u) << "a wider reach crosses both planes";

    // With the radius still 6 the light spans 14 to 26, beyond the plane at 10, so only third is
    // left.
    const Vector3 away{20.0f, 0.0f, 0.0f};
    engine::FrameTranslate(engine::LightGetFrame(light), &away, engine::MatrixCombineReplace);
    engine::FrameSyncDirty();
    EXPECT_EQ(SectorsOf(light), std::vector<WorldSector*>{third}) << "the old ties go when the light moves";
    // The same fact seen from the other side: the sector has dropped its link to the light too.
    EXPECT_EQ(Collect<Light>([this](auto f, void* d) { engine::WorldSectorForAllLocalLights(first, f, d); }).size(),
              0u);
}

TEST_F(LightTiesTest, GlobalLightsAreNeverTiedButReachEverySector) {
    // Position and a radius of 100 are given on purpose; neither leads to a tie for a directional
    // light.
    Light* sun = AddLight(engine::LightDirectional, {5.0f, 0.0f, 0.0f}, 100.0f);
    engine::FrameSyncDirty();
    EXPECT_TRUE(LinkListIsEmpty(sun->ties));
    EXPECT_EQ(SectorsOf(sun), (std::vector<WorldSector*>{first, second, third}));
    EXPECT_EQ(Collect<Light>([this](auto f, void* d) { engine::WorldSectorForAllLights(third, f, d); }),
              std::vector<Light*>{sun});
}

TEST_F(LightTiesTest, TheWorldListsGlobalLightsThenLocalOnesNewestFirst) {
    Light* sun = AddLight(engine::LightDirectional);
    Light* lamp = AddLight(engine::LightPoint, {5.0f, 0.0f, 0.0f});
    Light* sky = AddLight(engine::LightAmbient);
    Light* torch = AddLight(engine::LightSpot, {5.0f, 0.0f, 0.0f});
    // Both groups run newest first: sky was added after sun, and torch after lamp.
    EXPECT_EQ(Collect<Light>([this](auto f, void* d) { engine::WorldForAllLights(world, f, d); }),
              (std::vector<Light*>{sky, sun, torch, lamp}));
    engine::FrameSyncDirty();
    // The sector's own lights (in the order they were tied) come first.
    std::vector<Light*> reaching =
        Collect<Light>([this](auto f, void* d) { engine::WorldSectorForAllLights(second, f, d); });
    ASSERT_EQ(reaching.size(), 4u);
    // The two local lights fill places 0 and 1, so the global ones start at 2. Either order of the
    // local pair is accepted below.
    EXPECT_EQ(std::vector<Light*>(reaching.begin() + 2, reaching.end()), (std::vector<Light*>{sky, sun}));
    EXPECT_TRUE((reaching[0] == lamp && reaching[1] == torch) || (reaching[0] == torch && reaching[1] == lamp));

    // The callback counts its calls through `data` and returns null at once, so only the first of
    // the four lights is visited.
    std::int32_t visits = 0;
    engine::WorldForAllLights(
        world,
        [](Light*, void* data) -> Light* {
            ++*static_cast<std::int32_t*>(data);
            return nullptr;
        },
        &visits);
    EXPECT_EQ(visits, 1) << "a null result among the global lights ends the walk";

    engine::engineInstance->currentWorld = world;
    EXPECT_EQ(Collect<Light>([](auto f, void* d) { engine::CurrentWorldForAllGlobalLights(f, d); }),
              (std::vector<Light*>{sky, sun}));
    engine::engineInstance->currentWorld = nullptr;
    // Without a current world the walk visits nothing.
    EXPECT_TRUE(Collect<Light>([](auto f, void* d) { engine::CurrentWorldForAllGlobalLights(f, d); }).empty());
}

TEST_F(LightTiesTest, RemovingALightTakesItOutOfTheListsAndItsTiesAway) {
    // Radius 6 ties the lamp to all three sectors, so its removal has three links to undo.
    Light* lamp = AddLight(engine::LightPoint, {5.0f, 0.0f, 0.0f}, 6.0f);
    Light* sun = AddLight(engine::LightDirectional);
    engine::FrameSyncDirty();
    engine::WorldRemoveLight(world, lamp);
    EXPECT_EQ(engine::LightGetWorld(lamp), nullptr);
    EXPECT_TRUE(LinkListIsEmpty(lamp->ties));
    for (WorldSector* sector : {first, second, third}) {
        EXPECT_TRUE(LinkListIsEmpty(sector->lightTies));
    }
    EXPECT_EQ(Collect<Light>([this](auto f, void* d) { engine::WorldForAllLights(world, f, d); }),
              std::vector<Light*>{sun});
    engine::FrameSyncDirty();
    EXPECT_TRUE(LinkListIsEmpty(lamp->ties)) << "a light out of its world is not tied again";
}

TEST_F(LightTiesTest, ASectorWalkSurvivesItsCallbackRemovingTheLight) {
    // Radius 1 around 5, 6 and 7 keeps all three lights inside second.
    AddLight(engine::LightPoint, {5.0f, 0.0f, 0.0f});
    AddLight(engine::LightPoint, {6.0f, 0.0f, 0.0f});
    AddLight(engine::LightPoint, {7.0f, 0.0f, 0.0f});
    engine::FrameSyncDirty();
    struct Walk {
        EngineWorld* world;
        std::int32_t visits;
    } walk{world, 0};
    // Each call removes the visited light and with it the tie the walk is standing on, so the walk
    // must not depend on that tie afterwards. Returning the light, not null, keeps it going.
    engine::WorldSectorForAllLocalLights(
        second,
        [](Light* light, void* data) {
            auto* w = static_cast<Walk*>(data);
            engine::WorldRemoveLight(w->world, light);
            ++w->visits;
            return light;
        },
        &walk);
    EXPECT_EQ(walk.visits, 3);
    EXPECT_TRUE(LinkListIsEmpty(second->lightTies));
}

TEST_F(LightTiesTest, DestroyingASectorsWorldTakesTheLightTiesWithIt) {
    Light* lamp = AddLight(engine::LightPoint, {5.0f, 0.0f, 0.0f}, 6.0f);
    engine::FrameSyncDirty();
    // Clears the ties of one sector only. The lamp reached three, so two remain for TearDown to
    // undo when it removes the light.
    engine::WorldSectorRemoveTies(first);
    EXPECT_TRUE(LinkListIsEmpty(first->lightTies));
    EXPECT_EQ(SectorsOf(lamp).size(), 2u);
}

TEST_F(LightTiesTest, ASectorsLightListHoldsTheWorldsLightsOnlyInALitWorld) {
    Light* sun = AddLight(engine::LightDirectional);
    Light* lamp = AddLight(engine::LightPoint, {5.0f, 0.0f, 0.0f});
    Light* atomicsOnly = AddLight(engine::LightPoint, {5.0f, 0.0f, 0.0f});
    // The assignment replaces all the light's flags, leaving just the atomics one. Although it
    // stands exactly where lamp does, it must not show up in a sector's list.
    atomicsOnly->object.flags = engine::LightLightsAtomics;
    engine::FrameSyncDirty();

    EXPECT_TRUE(Gathered(second).empty()) << "a world without the lit flag lists no lights";
    world->flags |= engine::GeometryLit;
    EXPECT_EQ(Gathered(second), (std::vector<Light*>{sun, lamp})) << "globals first, then the sector's ties";
    // The lamp reaches only from 4 to 6, so third gets nothing but the global light.
    EXPECT_EQ(Gathered(third), std::vector<Light*>{sun});
}

TEST_F(LightTiesTest, ALightListGrowsByEight) {
    world->flags |= engine::GeometryLit;
    // Nineteen is two blocks of eight and three more, so the list has to grow while it is being
    // filled. Ambient lights are global and need no sync.
    for (std::int32_t i = 0; i < 19; ++i) {
        AddLight(engine::LightAmbient);
    }
    EXPECT_EQ(Gathered(first).size(), 19u);
}

TEST_F(LightTiesTest, ACopiedLightJoinsTheSourcesWorld) {
    Light* lamp = AddLight(engine::LightPoint, {5.0f, 0.0f, 0.0f});
    Light* copy = engine::LightCreate(engine::LightPoint);
    // Recorded before the copy, because the copy joins the world and TearDown has to take it out
    // again.
    lights.push_back(copy);
    engine::PluginRegistryCopyObject(engine::LightRegistry(), copy, lamp);
    EXPECT_EQ(engine::LightGetWorld(copy), world);
}

} // namespace
} // namespace enginetest
