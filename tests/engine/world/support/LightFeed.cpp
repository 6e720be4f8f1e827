/*
 * Feeds a LightScene into a lighting pipeline and makes the placed lights that go in it. The entry
 * node takes the scene from the execution's data pointer, fills one packet from it and runs the
 * following nodes from within its own call. The packet is given pointers into the scene's vectors,
 * so the scene has to stay alive and those vectors unresized until the run is over.
 */
#include "tests/engine/world/support/LightFeed.h"

#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/world/lights/LightList.h"

#include <algorithm>

namespace enginetest {
namespace {

// Follows the enum only while LightFeedSteps stays its last value.
constexpr std::uint32_t kFeedInterests = LightFeedSteps + 1;

std::int32_t Feed(engine::PipelineNode* node, const engine::PipelineNodeParameters* parameters) {
    auto& scene = *static_cast<LightScene*>(parameters->data);
    engine::PipelinePacket* packet = engine::PacketCreate(node);
    const auto count = static_cast<std::uint32_t>(scene.vertices.size());
    engine::ClusterSetExternalData(engine::ClusterLockWrite(packet, LightFeedObjects), scene.vertices.data(),
                                   sizeof(engine::ObjectSpaceVertex), count);
    engine::Cluster* mesh = engine::ClusterLockWrite(packet, LightFeedMesh);
    engine::ClusterInitializeData(mesh, 1, sizeof(engine::MeshState));
    *static_cast<engine::MeshState*>(mesh->data) = scene.mesh;
    // ClusterInitializeData is given the capacity; the number of elements in use is set by hand,
    // here and for the camera and screen vertices below.
    mesh->used = 1;
    engine::Cluster* lights = engine::ClusterLockWrite(packet, LightFeedLights);
    engine::LightListReset(lights);
    for (engine::Light* light : scene.lights) {
        engine::LightListAppend(lights, light);
    }
    // The vertices after the transform, for the pipelines that go on to light them.
    if (engine::Cluster* camera = engine::ClusterLockWrite(packet, LightFeedCamera)) {
        engine::ClusterInitializeData(camera, count, sizeof(engine::CameraSpaceVertex));
        // The array is sized from `vertices`, so `cameraVertices` must not be longer than that; a
        // scene for such a pipeline gives one entry for each vertex.
        std::copy(scene.cameraVertices.begin(), scene.cameraVertices.end(),
                  static_cast<engine::CameraSpaceVertex*>(camera->data));
        camera->used = count;
    }
    if (engine::Cluster* screen = engine::ClusterLockWrite(packet, LightFeedScreen)) {
        engine::ClusterInitializeData(screen, count, sizeof(engine::ScreenSpaceVertex));
        std::fill_n(static_cast<engine::ScreenSpaceVertex*>(screen->data), count, engine::ScreenSpaceVertex{});
        screen->used = count;
    }
    // An empty step list leaves this cluster without data, even where the pipeline has it.
    if (engine::Cluster* steps = engine::ClusterLockWrite(packet, LightFeedSteps);
        steps != nullptr && !scene.steps.empty()) {
        engine::ClusterSetExternalData(steps, scene.steps.data(), 1, static_cast<std::uint32_t>(scene.steps.size()));
    }
    engine::PacketDispatchAndRun(node, parameters, 0);
    return 1;
}

// In the order of LightFeedCluster, whose values Feed uses as indices when it locks a cluster: a
// new entry needs the same place in both.
const engine::ClusterOfInterest kFeedClusters[kFeedInterests] = {{&engine::ClusterObjSpace3DVertices, 0, 0},
                                                                 {&engine::ClusterMeshState, 0, 0},
                                                                 {&engine::ClusterLights, 0, 0},
                                                                 {&engine::ClusterCamSpace3DVertices, 0, 0},
                                                                 {&engine::ClusterScrSpace2DVertices, 0, 0},
                                                                 {&engine::ClusterVSteps, 0, 0}};
const engine::ClusterRequirement kFeedRequirements[kFeedInterests] = {};
// Five values for six clusters: the last, for the steps, is zero-initialised.
const engine::ClusterValidity kFeedProduced[kFeedInterests] = {
    engine::ClusterValid, engine::ClusterValid, engine::ClusterValid, engine::ClusterValid, engine::ClusterValid};
const engine::NodeOutput kFeedOutputs[] = {{"Out", kFeedProduced, engine::ClusterNoChange}};
engine::NodeDefinition feed{
    "Feed",         Feed,          nullptr,           nullptr, nullptr,      nullptr, nullptr, nullptr,
    kFeedInterests, kFeedClusters, kFeedRequirements, 1,       kFeedOutputs, 0,       0,       0};

} // namespace

engine::NodeDefinition* LightFeedNode() {
    return &feed;
}

engine::Light* MakePlacedLight(std::uint8_t type, const engine::Vector3& position, float radius, float yaw) {
    engine::Light* light = engine::LightCreate(type);
    engine::EngineFrame* frame = engine::FrameCreate();
    const engine::Vector3 up{0.0f, 1.0f, 0.0f};
    // The rotation replaces the frame's matrix and the translation is then added after it. Turned
    // round, the replace would throw the position away; in this order a light at (5, 0, 0) stays
    // there whatever its yaw.
    engine::FrameRotate(frame, &up, yaw, engine::MatrixCombineReplace);
    engine::FrameTranslate(frame, &position, engine::MatrixCombinePostConcat);
    engine::LightSetFrame(light, frame);
    engine::LightSetRadius(light, radius);
    return light;
}

void DestroyPlacedLight(engine::Light* light) {
    // The frame has to be read before the light that points to it is destroyed.
    engine::EngineFrame* frame = engine::LightGetFrame(light);
    engine::LightDestroy(light);
    if (frame != nullptr) {
        engine::FrameDestroy(frame);
    }
}

} // namespace enginetest
