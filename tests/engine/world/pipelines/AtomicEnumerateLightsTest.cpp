/*
 * Runs an atomic through a pipeline of the software instance node, the light enumeration node and
 * a capture node, then looks at the light list on the captured packet. The fixture builds a world
 * of three sectors that the atomic and the lights all overlap, so a local light can be met through
 * several sectors. Tests add one atomic and some lights, then call Listed, which brings the frames
 * up to date, sets the current world for the run and returns the captured lights.
 */
#include "engine/core/base/EngineInstance.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightTies.h"
#include "engine/world/pipelines/WorldPipelineNodes.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/SectorTree.h"
#include "tests/engine/world/support/PacketCapture.h"
#include "tests/engine/world/support/WorldScene.h"
#include "tests/engine/world/support/WorldTestFixture.h"
#include "tests/engine/world/support/WorldWalks.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// Halfway between the splitting planes at 0 and 10, where both the atomic and the lights are
// placed.
constexpr float kMiddle = 5.0f;

// An atomic reaching all three sectors of a world split on x at 0 and 10, its light list made by the node.
class AtomicEnumerateLightsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world_ = WorldCreate(&kEverywhere);
        auto* first = static_cast<WorldSector*>(world_->root);
        auto* upper = PlaneSectorCreate(SectorTypePlaneX, 10.0f, WorldSectorCreate(&kEverywhere),
                                        WorldSectorCreate(&kEverywhere), 10.0f, 10.0f);
        // The tree ends up as first below x = 0, and above it a second plane at 10 with the other
        // two sectors on its sides.
        world_->root = PlaneSectorCreate(SectorTypePlaneX, 0.0f, first, upper, 0.0f, 0.0f);
        WorldBuildSectorMeshes(world_);
        pipeline_ = BuildChain(
            {NodeDefinitionGetSoftwareAtomicInstance(), NodeDefinitionGetAtomicEnumerateLights(), PacketCaptureNode()});
        ASSERT_NE(pipeline_, nullptr);
    }

    // Lights and the clump leave the world before they are destroyed, and the world goes last, so
    // it never holds a destroyed object.
    void TearDown() override {
        for (Light* light : lights_) {
            WorldRemoveLight(world_, light);
            // The frame has to be fetched while the light still exists; it is destroyed separately
            // afterwards.
            EngineFrame* frame = LightGetFrame(light);
            LightDestroy(light);
            FrameDestroy(frame);
        }
        if (clump_ != nullptr) {
            WorldRemoveClump(world_, clump_);
            ClumpDestroy(clump_);
        }
        PipelineDestroy(pipeline_);
        WorldDestroy(world_);
        WorldTest::TearDown();
    }

    // GeometryNormals is added to the flags given, so passing 0 yields a geometry with normals but
    // without GeometryLit. There is one clump_ for TearDown to clean up, so a test may call this
    // once.
    Atomic* AddAtomic(std::uint32_t flags) {
        Material* material = MaterialCreate();
        clump_ = MakeSingleClump(MakeFacingQuad(kMiddle, 0.0f, 0.0f, 20.0f, flags | GeometryNormals, {}, material));
        GeometryDestroy(AtomicOfClumpLink(clump_->atomics.next)->geometry);
        MaterialDestroy(material);
        WorldAddClump(world_, clump_);
        return AtomicOfClumpLink(clump_->atomics.next);
    }

    // With a radius of 30 around x = 5 a point light spans -25 to 35 and so crosses both planes.
    // The flags replace whatever LightCreate set.
    Light* AddLight(std::uint8_t type, std::uint8_t flags) {
        Light* light = LightCreate(type);
        EngineFrame* frame = FrameCreate();
        const Vector3 position{kMiddle, 0.0f, 0.0f};
        FrameTranslate(frame, &position, MatrixCombineReplace);
        LightSetFrame(light, frame);
        LightSetRadius(light, 30.0f);
        light->object.flags = flags;
        WorldAddLight(world_, light);
        lights_.push_back(light);
        return light;
    }

    std::vector<Light*> Listed(Atomic* atomic) {
        FrameSyncDirty();
        // The capture list is shared between runs; without clearing it the size check would count
        // earlier packets too.
        CapturedPackets().clear();
        engineInstance->currentWorld = world_;
        EXPECT_EQ(PipelineExecute(pipeline_, atomic, 1), pipeline_);
        engineInstance->currentWorld = nullptr;
        EXPECT_EQ(CapturedPackets().size(), 1u);
        return CapturedPackets().empty() ? std::vector<Light*>{} : CapturedPackets().front().lights;
    }

    EngineWorld* world_ = nullptr;
    Pipeline* pipeline_ = nullptr;
    Clump* clump_ = nullptr;
    std::vector<Light*> lights_;
};

TEST_F(AtomicEnumerateLightsTest, GlobalLightsThenEachLocalLightOnceWhateverSectorsItShares) {
    Atomic* atomic = AddAtomic(GeometryLit);
    Light* sun = AddLight(LightDirectional, LightLightsAtomics | LightLightsWorld);
    Light* lamp = AddLight(LightPoint, LightLightsAtomics);
    AddLight(LightPoint, LightLightsWorld); // lights only sectors
    AddLight(LightAmbient, LightLightsWorld);
    FrameSyncDirty();
    std::vector<WorldSector*> reached;
    AtomicForAllWorldSectors(
        atomic,
        [](WorldSector* sector, void* data) {
            static_cast<std::vector<WorldSector*>*>(data)->push_back(sector);
            return sector;
        },
        &reached);
    // A precondition for the checks below: if the atomic reached a single sector, listing the lamp
    // once would prove nothing.
    ASSERT_EQ(reached.size(), 3u) << "the atomic reaches all three sectors";
    EXPECT_EQ(Listed(atomic), (std::vector<Light*>{sun, lamp}));
    // A mark left on the lamp from the first run would make it go missing here.
    EXPECT_EQ(Listed(atomic), (std::vector<Light*>{sun, lamp})) << "the next frame lists it again";
}

TEST_F(AtomicEnumerateLightsTest, AnUnlitGeometryGetsAnEmptyList) {
    Atomic* atomic = AddAtomic(0);
    AddLight(LightDirectional, LightLightsAtomics);
    AddLight(LightPoint, LightLightsAtomics);
    // Both lights are meant for atomics, so the missing GeometryLit alone accounts for the empty
    // list. Listed also expects one packet, so the geometry is still passed on.
    EXPECT_TRUE(Listed(atomic).empty());
}

} // namespace
} // namespace enginetest
