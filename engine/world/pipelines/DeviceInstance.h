#pragma once

#include "engine/core/math/Matrix.h"
#include "engine/core/pipeline/PipelineRecords.h"
#include "engine/world/pipelines/InstanceRecords.h"

#include <cstdint>

namespace engine {

// The clusters of interest of the device's instance nodes, in slot order.
enum DeviceInstanceInterest : std::uint32_t {
    kDeviceInstanceVertices,
    kDeviceInstanceIndices,
    kDeviceInstanceMeshState,
    kDeviceInstanceRenderState,
    kDeviceInstanceBufferInfo,
    kDeviceInstanceInterestCount,
};

extern const ClusterOfInterest kDeviceInstanceClusters[kDeviceInstanceInterestCount];
extern const ClusterRequirement kDeviceInstanceRequirements[kDeviceInstanceInterestCount];
// Output 0 makes all five valid, output 1 (unindexed meshes) all but the indices; other clusters end on both.
extern const ClusterValidity kDeviceInstanceIndexed[kDeviceInstanceInterestCount];
extern const ClusterValidity kDeviceInstanceUnindexed[kDeviceInstanceInterestCount];
enum DeviceInstanceOutput : std::uint32_t { kDeviceInstanceOutIndexed, kDeviceInstanceOutUnindexed };

// Lock flags of a full fill and of a positions-only refresh.
constexpr std::uint32_t kFillLockFlags = 0x2021;  // wait, write-only, discard the contents
constexpr std::uint32_t kRefreshLockFlags = 0x21; // wait, write-only

// A vertex buffer for the record's vertices on the current device, filled and, when asked, optimised. False on any
// failure of the device, the record then without a buffer.
bool DeviceInstanceCreateBuffer(D3D7InstanceRecord& record, bool optimize);
// The record's vertices copied into its buffer again.
bool DeviceInstanceRefillBuffer(D3D7InstanceRecord& record, std::uint32_t lockFlags);

// What the packets of one object share.
struct DeviceInstanceObject {
    std::uint32_t headerFlags; // the mesh header's
    std::uint32_t flags;       // the geometry's, or the current world's for a sector
    Matrix objectToWorld;
    void* dataObject;
};

// One packet per mesh of the record that has indices to draw, dispatched through output 0, or output 1 for an
// unindexed header. 0 when a packet cannot be made.
std::int32_t DeviceInstanceEmit(PipelineNode* node, const PipelineNodeParameters* parameters,
                                D3D7InstanceRecord& record, const DeviceInstanceObject& object);

} // namespace engine
