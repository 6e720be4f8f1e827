/*
 * Checks which pipeline materials, atomics and world sectors render through. Each kind has a
 * software pipeline, a device pipeline and a current one, kept together in the pipeline module's
 * state. The tests read those slots directly and compare them with what the getters, setters,
 * create and destroy calls report. They change this shared state in place, so the order of calls
 * inside a test matters.
 */
#include "engine/world/pipelines/WorldPipelines.h"

#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineModule.h"
#include "engine/core/pipeline/PipelineNode.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using Names = std::vector<std::string>;

// Names come out in node order, so comparing the result with a list checks the number and order of
// the nodes too.
Names NodeNames(Pipeline* pipeline) {
    Names names;
    for (std::uint32_t i = 0; i < pipeline->nodeCount; ++i) {
        names.emplace_back(pipeline->nodes[i].definition->name);
    }
    return names;
}

class WorldPipelinesTest : public WorldTest {
protected:
    static PipelineModuleState& State() { return *PipelineModuleGetState(); }
};

TEST_F(WorldPipelinesTest, TheWorldModuleBuildsSixPipelinesAndTheDevicesAreCurrent) {
    struct Case {
        const char* name;
        // A pointer to member picks one slot group, so the same checks run on each group of the
        // live module state.
        WorldPipelines PipelineModuleState::*slots;
        Names software;
        Names device;
    };
    const std::vector<Case> cases{
        {"materials",
         &PipelineModuleState::materials,
         {"Transform.csl", "CullTriangle.csl", "Light.csl", "PostLight.csl", "ClipTriangle.csl", "SubmitTriangle.csl"},
         {"DX7SubmitWithLight.csl"}},
        {"atomics",
         &PipelineModuleState::atomics,
         {"AtomicInstance.csl", "AtomicEnumerateLights.csl", "MaterialScatter.csl"},
         {"AtomicInstance.csl", "AtomicEnumerateLights.csl", "MaterialScatter.csl"}},
        {"sectors",
         &PipelineModuleState::worldSectors,
         {"WorldSectorInstance.csl", "WorldSectorEnumerateLights.csl", "MaterialScatter.csl"},
         {"WorldSectorInstance.csl", "WorldSectorEnumerateLights.csl", "MaterialScatter.csl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorldPipelines& slots = State().*c.slots;
        ASSERT_NE(slots.defaults, nullptr);
        ASSERT_NE(slots.device, nullptr);
        EXPECT_EQ(slots.current, slots.device);
        EXPECT_EQ(NodeNames(slots.defaults), c.software);
        EXPECT_EQ(NodeNames(slots.device), c.device);
        EXPECT_EQ(slots.defaults->ownerId, static_cast<std::uint32_t>(kWorldErrorOwner));
        EXPECT_EQ(slots.device->ownerId, static_cast<std::uint32_t>(kWorldErrorOwner));
        // For atomics and sectors both pipelines list the same names, so only the addresses of the
        // definitions can show that the first nodes differ.
        EXPECT_NE(slots.defaults->nodes[0].definition, slots.device->nodes[0].definition)
            << "each its own instance node";
    }
    EXPECT_EQ(AtomicDefaultPipeline(), State().atomics.device);
    EXPECT_EQ(WorldSectorDefaultPipeline(), State().worldSectors.device);
    EXPECT_EQ(MaterialDefaultPipeline(), State().materials.device);
}

TEST_F(WorldPipelinesTest, UnindexedMeshesOfTheDevicePathReachTheLightLists) {
    for (auto [pipeline, output] : {std::pair{State().atomics.device, "AtomicInstanceOutUnindexed"},
                                    std::pair{State().worldSectors.device, "OutputUnindexed"}}) {
        PipelineNode* instance = PipelineFindNodeByName(pipeline, pipeline->nodes[0].definition->name, nullptr);
        const std::int32_t* unindexed = PipelineNodeFindOutputByName(instance, output);
        ASSERT_NE(unindexed, nullptr) << output;
        // The lookup returns a pointer to the stored output, so the values are compared, not the
        // two addresses.
        EXPECT_EQ(*unindexed, *PipelineNodeFindOutputByIndex(instance, 0)) << "both outputs lead to the light list";
    }
}

TEST_F(WorldPipelinesTest, NullMakesTheDevicePipelineCurrentThenTheSoftwareOne) {
    // Both addresses are kept here because destroying a pipeline empties its slot, and State() can
    // no longer supply them afterwards.
    Pipeline* device = State().atomics.device;
    Pipeline* software = State().atomics.defaults;
    EXPECT_EQ(SetDefaultAtomicPipeline(software), software);
    EXPECT_EQ(AtomicDefaultPipeline(), software);
    EXPECT_EQ(SetDefaultAtomicPipeline(nullptr), device);
    EXPECT_EQ(AtomicDefaultPipeline(), device);
    // The device pipeline is current here, so destroying it must also move current to the software
    // one. A null request then finds no device pipeline and picks software as well.
    D3D7AtomicPipelineDestroy();
    EXPECT_EQ(State().atomics.device, nullptr);
    EXPECT_EQ(AtomicDefaultPipeline(), software);
    EXPECT_EQ(SetDefaultAtomicPipeline(nullptr), software);
    SoftwareAtomicPipelineDestroy();
    EXPECT_EQ(AtomicDefaultPipeline(), nullptr);
    EXPECT_EQ(State().atomics.defaults, nullptr);
    // Creating the device pipeline makes it current without a setter call, even while the software
    // slot is empty.
    EXPECT_EQ(D3D7AtomicPipelineCreate(), 1);
    EXPECT_EQ(AtomicDefaultPipeline(), State().atomics.device);
}

TEST_F(WorldPipelinesTest, DestroyingEmptiesEverySlotAndAFailedBuildLeavesNone) {
    WorldPipelinesDestroy();
    for (const WorldPipelines* slots : {&State().atomics, &State().worldSectors, &State().materials}) {
        EXPECT_EQ(slots->current, nullptr);
        EXPECT_EQ(slots->defaults, nullptr);
        EXPECT_EQ(slots->device, nullptr);
    }
    // Room for three nodes: the material pipelines cannot be built, and nothing of the others stays.
    const std::uint32_t limit = State().maxNodesPerPipeline;
    // The atomic and sector pipelines have three nodes each and fit, while the software material
    // pipeline needs six, so the build fails although some pipelines could be made. The limit is
    // put back before the checks so that the last build can succeed.
    State().maxNodesPerPipeline = 3;
    EXPECT_EQ(WorldPipelinesCreate(), 0);
    State().maxNodesPerPipeline = limit;
    for (const WorldPipelines* slots : {&State().atomics, &State().worldSectors, &State().materials}) {
        EXPECT_EQ(slots->current, nullptr);
        EXPECT_EQ(slots->defaults, nullptr);
        EXPECT_EQ(slots->device, nullptr);
    }
    EXPECT_EQ(WorldPipelinesCreate(), 1);
    EXPECT_EQ(MaterialDefaultPipeline(), State().materials.device);
}

} // namespace
} // namespace enginetest
