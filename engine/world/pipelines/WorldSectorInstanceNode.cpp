/*
 * Turns a world sector into a device instance record and hands it to the node's outputs. The node
 * body takes the sector from its parameters, finds its mesh header and asks for a record, which is
 * reused from the sector's resource entry while it matches the header's serial and is otherwise
 * built and given a vertex buffer. The world flags come from the engine's current world, which is
 * shared state set around a camera update.
 */
#include "engine/world/pipelines/WorldPipelineNodes.h"

#include "engine/core/arena/ResourceArena.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/pipelines/DeviceInstance.h"
#include "engine/world/pipelines/InstanceFill.h"
#include "engine/world/pipelines/InstanceOwner.h"
#include "engine/world/pipelines/InstancePackets.h"
#include "engine/world/sectors/World.h"

namespace engine {
namespace {

const NodeOutput kOutputs[] = {{"Output", kDeviceInstanceIndexed, ClusterInvalid},
                               {"OutputUnindexed", kDeviceInstanceUnindexed, ClusterInvalid}};

NodeDefinition definition = BodyOnlyNode("WorldSectorInstance.csl", WorldSectorInstanceNodeBody,
                                         kDeviceInstanceClusters, kDeviceInstanceRequirements, kOutputs, 2);

// CameraBeginHook sets the current world and CameraEndHook clears it, so outside a camera update
// the flags are 0.
std::uint32_t CurrentWorldFlags() {
    const EngineWorld* world = engineInstance->currentWorld;
    return world != nullptr ? world->flags : 0;
}

// The sector's device record, made anew when it is missing, of the other kind or from an older mesh header.
D3D7InstanceRecord* SectorRecord(WorldSector* sector, MeshHeader* header) {
    if (InstanceKeptRecord({&sector->instanceData, sector}, InstanceKind::Device, header->serial)) {
        return static_cast<D3D7InstanceRecord*>(ResourceEntryData(sector->instanceData));
    }
    const std::uint32_t vertices = sector->numVertices;
    const std::int32_t size = D3D7InstanceRecordSize(header->numMeshes, header->totalIndices, vertices);
    if (size == 0 ||
        ResourcesAllocateEntry(sector, &sector->instanceData, size, InstanceReleaseVertexBuffer) == nullptr) {
        return nullptr;
    }
    D3D7InstanceRecord* record =
        D3D7InstanceRecordInit(sector->instanceData, header->serial, header->numMeshes, header->totalIndices, vertices);
    InstanceFillWorldSectorVertices(record->vertices, CurrentWorldFlags(), sector);
    InstanceBuildMeshRecords(header, record->Meshes(), record->Indices());
    // A record that gets no buffer is freed at once: it already carries the header's serial and
    // must not be taken for a kept one.
    if (!DeviceInstanceCreateBuffer(*record, true)) {
        ResourcesFreeEntry(sector->instanceData);
        return nullptr;
    }
    return record;
}

} // namespace

NodeDefinition* NodeDefinitionGetWorldSectorInstance() {
    return &definition;
}

std::int32_t WorldSectorInstanceNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    auto* sector = static_cast<WorldSector*>(parameters->data);
    if (sector == nullptr) {
        return 0;
    }
    MeshHeader* header = InstanceSectorHeader(sector);
    if (header == nullptr) {
        // A sector without a mesh header has nothing to instance and counts as success, unlike a
        // null sector or a failed record, which end in 0.
        return 1;
    }
    D3D7InstanceRecord* record = SectorRecord(sector, header);
    if (record == nullptr) {
        return 0;
    }
    const DeviceInstanceObject object{header->flags, CurrentWorldFlags(), InstanceIdentityMatrix(), sector};
    return DeviceInstanceEmit(node, parameters, *record, object);
}

} // namespace engine
