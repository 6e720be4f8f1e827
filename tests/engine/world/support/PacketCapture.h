#pragma once

#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "engine/world/pipelines/InstanceRecords.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {
struct Light;
}

namespace enginetest {

// What one packet carried to the end of a pipeline.
struct CapturedPacket {
    std::vector<engine::ObjectSpaceVertex> vertices;
    std::vector<std::uint16_t> indices;
    bool hasIndices = false;
    bool verticesExternal = false;
    engine::MeshState mesh{};
    bool hasBufferInfo = false;
    engine::D3D7VertexBufferInfo bufferInfo{};
    std::vector<engine::Light*> lights;
};

// A last node that keeps a copy of every packet it is sent: the vertices, the indices, the mesh state and where
// the vertices lie in a device vertex buffer, and the light list.
engine::NodeDefinition* PacketCaptureNode();
std::vector<CapturedPacket>& CapturedPackets();

// An unlocked pipeline of these nodes in a chain; null when it cannot be built.
engine::Pipeline* BuildChain(std::initializer_list<engine::NodeDefinition*> nodes);

} // namespace enginetest
