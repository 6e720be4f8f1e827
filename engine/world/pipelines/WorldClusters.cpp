/*
 * Defines the cluster through which packets carry their vertex buffer range.
 */
#include "engine/world/pipelines/WorldClusters.h"

namespace engine {

const ClusterDefinition ClusterDX7VertexBufferInfo{"RxDX7VertexBufferInfo.csl", 0, 0, nullptr};

} // namespace engine
