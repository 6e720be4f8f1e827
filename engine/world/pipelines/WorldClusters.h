#pragma once

#include "engine/core/pipeline/PipelineRecords.h"

namespace engine {

// Where a packet's vertices lie in the device's vertex buffer: one D3D7VertexBufferInfo.
extern const ClusterDefinition ClusterDX7VertexBufferInfo;

} // namespace engine
