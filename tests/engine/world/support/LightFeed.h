#pragma once

#include "engine/core/pipeline/PipelineRecords.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "engine/world/lights/Light.h"

#include <cstdint>
#include <vector>

namespace enginetest {

// What one run of a lighting test pipeline is given and gives back: the packet's vertices, mesh state and lights go
// in, the colours come out.
struct LightScene {
    std::vector<engine::ObjectSpaceVertex> vertices;
    std::vector<engine::CameraSpaceVertex> cameraVertices; // as a transform left them, when the pipeline wants them
    engine::MeshState mesh{};
    std::vector<engine::Light*> lights;
    std::vector<std::uint8_t> steps; // the first vertex lit, then the distance to each next
    std::int32_t maxDeviceLights = 8;
    // Out.
    std::int32_t results = 0;
    std::int32_t deviceLights = 0;
    float ambient[3] = {};
    std::vector<std::uint32_t> colors;
    std::vector<engine::CameraSpaceVertex> lit;
    bool copied = false;
};

// The clusters the feed node makes, in the order of its clusters of interest.
enum LightFeedCluster : std::uint32_t {
    LightFeedObjects,
    LightFeedMesh,
    LightFeedLights,
    LightFeedCamera,
    LightFeedScreen,
    LightFeedSteps,
};

// The entry node of a lighting test pipeline: a packet of the LightScene given as the execution's data, with the
// clusters the nodes after it want.
engine::NodeDefinition* LightFeedNode();

// A white light of `type` and `radius` on a frame of its own at `position`, shining along +z (its frame's "at"),
// or turned `yaw` degrees about y.
engine::Light* MakePlacedLight(std::uint8_t type, const engine::Vector3& position, float radius, float yaw);
// The light and its frame.
void DestroyPlacedLight(engine::Light* light);

} // namespace enginetest
