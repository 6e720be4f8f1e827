/*
 * Builds, selects and runs the pipelines for atomics, world sectors and materials. Each kind has a
 * slot set in the pipeline module's state, holding a software pipeline, a device pipeline and the
 * current one, and the helpers reach it through Slots. Object pipelines instance the meshes,
 * collect lights and scatter packets to a material pipeline, which draws them. Software pipelines
 * must be created before device ones, because creating a software one makes it current;
 * WorldPipelinesCreate keeps that order and WorldPipelinesDestroy reverses it.
 */
#include "engine/world/pipelines/WorldPipelines.h"

#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/PipelineModule.h"
#include "engine/core/pipeline/PipelineNode.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "engine/core/pipeline/nodes/StandardNodes.h"
#include "engine/world/lights/DeviceLights.h"
#include "engine/world/lights/LightList.h"
#include "engine/world/lights/SoftwareLights.h"
#include "engine/world/pipelines/DX7SubmitWithLight.h"
#include "engine/world/pipelines/WorldClusters.h"
#include "engine/world/pipelines/WorldPipelineNodes.h"
#include "engine/world/plugin/WorldPluginIds.h"

#include <initializer_list>

namespace engine {
namespace {

constexpr std::int32_t kResetHeap = 1;

enum class Kind { Atomics, WorldSectors, Materials };

// Null while the pipeline module is not started.
WorldPipelines* Slots(Kind kind) {
    PipelineModuleState* state = PipelineModuleGetState();
    if (state == nullptr) {
        return nullptr;
    }
    switch (kind) {
        case Kind::Atomics:
            return &state->atomics;
        case Kind::WorldSectors:
            return &state->worldSectors;
        // Leaves the switch so that the return below it serves materials and ends every path.
        case Kind::Materials:
            break;
    }
    return &state->materials;
}

Pipeline* Current(Kind kind) {
    const WorldPipelines* slots = Slots(kind);
    return slots != nullptr ? slots->current : nullptr;
}

// A null pipeline asks for the built-in choice: the device one if it exists, otherwise the
// software one. The result is what became current, and is null when neither exists or the module
// is not started.
Pipeline* SetCurrent(Kind kind, Pipeline* pipeline) {
    WorldPipelines* slots = Slots(kind);
    if (slots == nullptr) {
        return nullptr;
    }
    if (pipeline == nullptr) {
        pipeline = slots->device != nullptr ? slots->device : slots->defaults;
    }
    slots->current = pipeline;
    return pipeline;
}

// A pipeline's extra edits once its chain is in place: `first` is the index of the chain's first node.
using Edit = bool (*)(Pipeline* pipeline, std::int32_t first);

// An unlocked pipeline of the world plugin made of the chain and the edit, or null with nothing left.
Pipeline* Build(std::initializer_list<NodeDefinition*> chain, Edit edit) {
    Pipeline* pipeline = PipelineCreate();
    if (pipeline == nullptr) {
        return nullptr;
    }
    pipeline->ownerId = kWorldErrorOwner;
    std::int32_t first = 0;
    // The steps run in this order and stop at the first failure. The edit needs `first` from the
    // added fragment and must come before the unlock, while the pipeline can still be changed.
    if (PipelineLock(pipeline) == nullptr || LockedPipelineAddFragment(pipeline, &first, chain) == nullptr ||
        (edit != nullptr && !edit(pipeline, first)) || LockedPipelineUnlock(pipeline) == nullptr) {
        PipelineDestroy(pipeline);
        return nullptr;
    }
    return pipeline;
}

// A node that lists the cluster already has what the request asks for.
bool Request(Pipeline* pipeline, PipelineNode* node, const ClusterDefinition* cluster) {
    // The find gives an index, so 0 is a hit too. The scatter node lists ClusterIndices itself and
    // passes here; it does not list ClusterDX7VertexBufferInfo, so that one is requested.
    return NodeDefinitionFindCluster(node->definition, cluster) >= 0 ||
           PipelineNodeRequestCluster(pipeline, node, cluster) != nullptr;
}

// The device's instance nodes: unindexed meshes leave by a second output, which must reach the light list too;
// the scatter node hands on the indices and the vertex buffer's place as well.
bool JoinUnindexedOutput(Pipeline* pipeline, std::int32_t first, const char* output) {
    // Relies on the chain order instance, lights, scatter: with first = 0 these are nodes 0, 1 and
    // 2.
    PipelineNode* instance = PipelineGetNode(pipeline, static_cast<std::uint32_t>(first));
    PipelineNode* lights = PipelineGetNode(pipeline, static_cast<std::uint32_t>(first + 1));
    PipelineNode* scatter = PipelineGetNode(pipeline, static_cast<std::uint32_t>(first + 2));
    return instance != nullptr && lights != nullptr && scatter != nullptr &&
           Request(pipeline, scatter, &ClusterIndices) && Request(pipeline, scatter, &ClusterDX7VertexBufferInfo) &&
           LockedPipelineAddPath(pipeline, PipelineNodeFindOutputByName(instance, output), lights) != nullptr;
}

bool JoinAtomicUnindexed(Pipeline* pipeline, std::int32_t first) {
    return JoinUnindexedOutput(pipeline, first, "AtomicInstanceOutUnindexed");
}

bool JoinSectorUnindexed(Pipeline* pipeline, std::int32_t first) {
    return JoinUnindexedOutput(pipeline, first, "OutputUnindexed");
}

// Takes over the pipeline, which is null after a failed Build. With no slots to hold it, the
// pipeline is destroyed here instead of leaking.
std::int32_t CreateSoftware(Kind kind, Pipeline* pipeline) {
    WorldPipelines* slots = Slots(kind);
    if (pipeline == nullptr || slots == nullptr) {
        PipelineDestroy(pipeline);
        return 0;
    }
    slots->defaults = pipeline;
    // Replaces whatever was current, even a device pipeline.
    slots->current = pipeline;
    return 1;
}

std::int32_t CreateDevice(Kind kind, Pipeline* pipeline) {
    WorldPipelines* slots = Slots(kind);
    if (pipeline == nullptr || slots == nullptr) {
        PipelineDestroy(pipeline);
        return 0;
    }
    // Stored before it is made current; from now on a null passed to SetCurrent selects it.
    slots->device = pipeline;
    SetCurrent(kind, pipeline);
    return 1;
}

void DestroySoftware(Kind kind) {
    WorldPipelines* slots = Slots(kind);
    if (slots == nullptr) {
        return;
    }
    // Cleared first, so that the default getters cannot hand out a pipeline that is being
    // destroyed.
    slots->current = nullptr;
    PipelineDestroy(slots->defaults);
    slots->defaults = nullptr;
}

void DestroyDevice(Kind kind) {
    WorldPipelines* slots = Slots(kind);
    if (slots == nullptr) {
        return;
    }
    Pipeline* pipeline = slots->device;
    // The slot is emptied before SetCurrent, which would otherwise choose this same pipeline
    // again. With it empty the software one becomes current, and only then is the device one
    // destroyed.
    slots->device = nullptr;
    SetCurrent(kind, nullptr);
    PipelineDestroy(pipeline);
}

} // namespace

// A null pipeline counts as success with nothing run. Otherwise the object comes back only if
// execution succeeded, so a null result for a real object means failure.
void* WorldExecutePipeline(Pipeline* pipeline, void* object) {
    if (pipeline == nullptr) {
        return object;
    }
    return PipelineExecute(pipeline, object, kResetHeap) != nullptr ? object : nullptr;
}

Pipeline* AtomicDefaultPipeline() {
    return Current(Kind::Atomics);
}

Pipeline* WorldSectorDefaultPipeline() {
    return Current(Kind::WorldSectors);
}

// MaterialScatterBody asks for this packet by packet, so a new default takes effect without
// rebuilding the object pipelines.
Pipeline* MaterialDefaultPipeline() {
    return Current(Kind::Materials);
}

Pipeline* SetDefaultAtomicPipeline(Pipeline* pipeline) {
    return SetCurrent(Kind::Atomics, pipeline);
}

Pipeline* SetDefaultWorldSectorPipeline(Pipeline* pipeline) {
    return SetCurrent(Kind::WorldSectors, pipeline);
}

Pipeline* SetDefaultMaterialPipeline(Pipeline* pipeline) {
    return SetCurrent(Kind::Materials, pipeline);
}

// The chain has no node that gathers lights: the atomic and sector pipelines do that before they
// scatter a packet to this one.
std::int32_t SoftwareMaterialPipelineCreate() {
    return CreateSoftware(Kind::Materials, Build({NodeDefinitionGetTransform(), NodeDefinitionGetCullTriangle(),
                                                  NodeDefinitionGetLight(), NodeDefinitionGetPostLight(),
                                                  NodeDefinitionGetClipTriangle(), NodeDefinitionGetSubmitTriangle()},
                                                 nullptr));
}

std::int32_t SoftwareAtomicPipelineCreate() {
    return CreateSoftware(Kind::Atomics,
                          Build({NodeDefinitionGetSoftwareAtomicInstance(), NodeDefinitionGetAtomicEnumerateLights(),
                                 NodeDefinitionGetMaterialScatter()},
                                nullptr));
}

std::int32_t SoftwareWorldSectorPipelineCreate() {
    return CreateSoftware(Kind::WorldSectors,
                          Build({NodeDefinitionGetSoftwareWorldSectorInstance(),
                                 NodeDefinitionGetWorldSectorEnumerateLights(), NodeDefinitionGetMaterialScatter()},
                                nullptr));
}

std::int32_t D3D7MaterialPipelineCreate() {
    // The light count is reset only once the pipeline is in place; a failed creation leaves it
    // alone.
    if (CreateDevice(Kind::Materials, Build({NodeDefinitionGetDX7SubmitWithLight()}, nullptr)) == 0) {
        return 0;
    }
    // A new material pipeline starts with no device light on.
    DX7ResetEnabledLightCount();
    return 1;
}

// The edit adds the path for unindexed meshes, which the plain chain does not connect to the
// lights node.
std::int32_t D3D7AtomicPipelineCreate() {
    return CreateDevice(Kind::Atomics,
                        Build({NodeDefinitionGetAtomicInstance(), NodeDefinitionGetAtomicEnumerateLights(),
                               NodeDefinitionGetMaterialScatter()},
                              JoinAtomicUnindexed));
}

std::int32_t D3D7WorldSectorPipelineCreate() {
    return CreateDevice(Kind::WorldSectors,
                        Build({NodeDefinitionGetWorldSectorInstance(), NodeDefinitionGetWorldSectorEnumerateLights(),
                               NodeDefinitionGetMaterialScatter()},
                              JoinSectorUnindexed));
}

void SoftwareMaterialPipelineDestroy() {
    DestroySoftware(Kind::Materials);
}

void SoftwareAtomicPipelineDestroy() {
    DestroySoftware(Kind::Atomics);
}

void SoftwareWorldSectorPipelineDestroy() {
    DestroySoftware(Kind::WorldSectors);
}

void D3D7MaterialPipelineDestroy() {
    DestroyDevice(Kind::Materials);
}

void D3D7AtomicPipelineDestroy() {
    DestroyDevice(Kind::Atomics);
}

void D3D7WorldSectorPipelineDestroy() {
    DestroyDevice(Kind::WorldSectors);
}

std::int32_t WorldPipelinesCreate() {
    // Stops at the first failure. The software pipelines come first and make themselves current;
    // the device ones then take over.
    const bool built = SoftwareMaterialPipelineCreate() != 0 && SoftwareAtomicPipelineCreate() != 0 &&
                       SoftwareWorldSectorPipelineCreate() != 0 && D3D7MaterialPipelineCreate() != 0 &&
                       D3D7AtomicPipelineCreate() != 0 && D3D7WorldSectorPipelineCreate() != 0;
    if (!built) {
        WorldPipelinesDestroy();
        return 0;
    }
    return 1;
}

void WorldPipelinesDestroy() {
    // Device pipelines go first, so that current falls back to software pipelines that still
    // exist; the software calls then clear it.
    D3D7WorldSectorPipelineDestroy();
    D3D7AtomicPipelineDestroy();
    D3D7MaterialPipelineDestroy();
    SoftwareWorldSectorPipelineDestroy();
    SoftwareAtomicPipelineDestroy();
    SoftwareMaterialPipelineDestroy();
}

} // namespace engine
