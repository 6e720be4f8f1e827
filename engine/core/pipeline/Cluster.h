#pragma once

#include "engine/core/pipeline/PipelineRecords.h"

#include <cstdint>

namespace engine {

// The cluster of the holder's cluster of interest `index`, locked for writing, its cursor at its data; external
// data is first copied into the heap, so writes never reach the external array. Null when the holder has no slot
// for it, or when the copy cannot be made.
Cluster* ClusterLockWrite(PipelinePacket* packet, std::uint32_t index);
// A new heap array of count elements, none used yet; null when the heap cannot supply it.
Cluster* ClusterInitializeData(Cluster* cluster, std::uint32_t count, std::uint32_t stride);
// The array resized in the heap, the used elements kept up to the new count; null when the heap cannot supply it,
// the old array then kept.
Cluster* ClusterResizeData(Cluster* cluster, std::uint32_t count);
// The caller's array, used in place and never freed by the pipeline; every element counts as used.
Cluster* ClusterSetExternalData(Cluster* cluster, void* data, std::uint32_t stride, std::uint32_t count);
// The same, but the array (from the pipeline heap) becomes the cluster's own.
Cluster* ClusterSetData(Cluster* cluster, void* data, std::uint32_t stride, std::uint32_t count);
// Frees the cluster's own data and empties it. Always 0.
std::int32_t ClusterDestroyData(Cluster* cluster);
// The end of a cluster as a packet ends or leaves it behind: its own data freed, the slot empty.
void ClusterEnd(Cluster* cluster);

// -1 for a null cluster.
std::int32_t ClusterGetAttributes(const Cluster* cluster);
void ClusterSetAttributes(Cluster* cluster, std::uint32_t attributes);
void ClusterSetStride(Cluster* cluster, std::uint32_t stride);

} // namespace engine
