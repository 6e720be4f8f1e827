/*
 * Manages the element array behind a pipeline cluster and keeps track of who owns it. The flags
 * decide ownership: an array marked as data but not external belongs to the cluster and goes back
 * to the pipeline heap when it is replaced or destroyed. UseArray is the common step that installs
 * an array, while locking for write turns an external array into an owned copy first.
 */
#include "engine/core/pipeline/Cluster.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/PipelineHeap.h"
#include "engine/core/pipeline/PipelineModule.h"

#include <cstddef>
#include <cstring>
#include <limits>

namespace engine {
namespace {

bool OwnsData(const Cluster* cluster) {
    return (cluster->flags & ClusterHasData) != 0 && (cluster->flags & ClusterExternal) == 0 &&
           cluster->data != nullptr;
}

void FreeOwnedData(Cluster* cluster) {
    if (OwnsData(cluster)) {
        PipelineHeapFree(PipelineModuleGetHeap(), cluster->data);
    }
}

// count x stride bytes, or false when that does not fit the heap's sizes.
bool ArrayBytes(std::uint32_t count, std::uint32_t stride, std::uint32_t& bytes) {
    // Multiplied in 64 bits so the check sees the true size: 100000 elements of 50000 bytes are
    // 5,000,000,000, which would wrap to 705,032,704 in 32 bits. The stride limit is there because
    // the cluster stores it in 16 bits.
    const std::uint64_t total = std::uint64_t{count} * stride;
    if (stride > std::numeric_limits<std::uint16_t>::max() || total > std::numeric_limits<std::uint32_t>::max()) {
        RaiseCoreError(ErrorOutOfMemory, total);
        return false;
    }
    bytes = static_cast<std::uint32_t>(total);
    return true;
}

Cluster* UseArray(Cluster* cluster, void* data, std::uint32_t stride, std::uint32_t count, std::uint16_t flags) {
    // The old array is released while the old flags still describe it. Passing the same pointer
    // again only updates stride, counts and flags.
    if (cluster->data != data) {
        FreeOwnedData(cluster);
    }
    cluster->data = data;
    cluster->currentData = data;
    cluster->stride = static_cast<std::uint16_t>(stride);
    cluster->allocated = count;
    // The array counts as full here; callers that know better set the used count afterwards.
    cluster->used = count;
    cluster->flags = static_cast<std::uint16_t>((cluster->flags & ~(ClusterHasData | ClusterExternal)) | flags);
    return cluster;
}

} // namespace

Cluster* ClusterLockWrite(PipelinePacket* packet, std::uint32_t index) {
    Cluster* cluster = PacketGetCluster(packet, index);
    if (cluster == nullptr) {
        return nullptr;
    }
    // The slot comes from the cluster's position in the packet, not from the index argument, and
    // selects the matching entry of slotClusters.
    const std::ptrdiff_t slot = cluster - packet->Clusters();
    if (cluster->clusterReference == nullptr) {
        cluster->clusterReference = packet->slotClusters[slot];
        cluster->attributes = cluster->clusterReference != nullptr ? cluster->clusterReference->creationAttributes : 0;
    }
    cluster->flags |= ClusterLocked;
    if ((cluster->flags & ClusterExternal) != 0) {
        void* external = cluster->data;
        const std::uint32_t used = cluster->used;
        // Cleared before the external flag goes, otherwise the cluster would seem to own the array
        // and ClusterInitializeData would free it.
        cluster->data = nullptr;
        cluster->flags &= static_cast<std::uint16_t>(~ClusterExternal);
        if (ClusterInitializeData(cluster, cluster->allocated, cluster->stride) == nullptr) {
            cluster->data = external;
            cluster->currentData = external;
            cluster->flags |= ClusterHasData | ClusterExternal;
            cluster->used = used;
            return nullptr;
        }
        // Only the elements in use are copied, though the new array has the full allocated size.
        std::memcpy(cluster->data, external, static_cast<std::size_t>(used) * cluster->stride);
        cluster->used = used;
    }
    cluster->currentData = cluster->data;
    return cluster;
}

// An oversized request fails before anything changes, but after that the old array is released
// ahead of the allocation, so its contents are not kept. Success leaves room for count elements
// with none in use.
Cluster* ClusterInitializeData(Cluster* cluster, std::uint32_t count, std::uint32_t stride) {
    std::uint32_t bytes = 0;
    if (cluster == nullptr || !ArrayBytes(count, stride, bytes)) {
        return nullptr;
    }
    FreeOwnedData(cluster);
    cluster->data = nullptr;
    cluster->currentData = nullptr;
    cluster->allocated = 0;
    cluster->used = 0;
    cluster->flags &= static_cast<std::uint16_t>(~(ClusterHasData | ClusterExternal));
    void* data = PipelineHeapAlloc(PipelineModuleGetHeap(), bytes);
    if (data == nullptr) {
        return nullptr;
    }
    UseArray(cluster, data, stride, count, ClusterHasData);
    cluster->used = 0;
    return cluster;
}

Cluster* ClusterResizeData(Cluster* cluster, std::uint32_t count) {
    std::uint32_t bytes = 0;
    if (cluster == nullptr || !ArrayBytes(count, cluster->stride, bytes)) {
        return nullptr;
    }
    // Shrinking cuts the used count, growing keeps it: with 10 in use, a count of 4 leaves 4 and a
    // count of 20 leaves 10.
    const std::uint32_t used = cluster->used < count ? cluster->used : count;
    void* data = nullptr;
    if (OwnsData(cluster)) {
        data = PipelineHeapRealloc(PipelineModuleGetHeap(), cluster->data, bytes);
    } else {
        // Someone else's array is never handed to the heap: the kept elements are copied into one of its own.
        data = PipelineHeapAlloc(PipelineModuleGetHeap(), bytes);
        if (data != nullptr && cluster->data != nullptr) {
            std::memcpy(data, cluster->data, static_cast<std::size_t>(used) * cluster->stride);
        }
    }
    if (data == nullptr) {
        return nullptr;
    }
    // Stored first so that UseArray sees the same pointer and does not free a block the
    // reallocation has already dealt with.
    cluster->data = data;
    UseArray(cluster, data, cluster->stride, count, ClusterHasData);
    cluster->used = used;
    return cluster;
}

Cluster* ClusterSetExternalData(Cluster* cluster, void* data, std::uint32_t stride, std::uint32_t count) {
    if (cluster == nullptr || stride > std::numeric_limits<std::uint16_t>::max()) {
        return nullptr;
    }
    return UseArray(cluster, data, stride, count, ClusterHasData | ClusterExternal);
}

// Hands the array over to the cluster, which later frees it to the pipeline heap, so it must have
// been allocated there.
Cluster* ClusterSetData(Cluster* cluster, void* data, std::uint32_t stride, std::uint32_t count) {
    if (cluster == nullptr || stride > std::numeric_limits<std::uint16_t>::max()) {
        return nullptr;
    }
    return UseArray(cluster, data, stride, count, ClusterHasData);
}

std::int32_t ClusterDestroyData(Cluster* cluster) {
    if (cluster != nullptr) {
        FreeOwnedData(cluster);
        // Runs after the free, which reads these flags. The lock bit goes too, while stride,
        // attributes and the cluster reference stay.
        cluster->flags = 0;
        cluster->used = 0;
        cluster->allocated = 0;
        cluster->data = nullptr;
        cluster->currentData = nullptr;
    }
    return 0;
}

void ClusterEnd(Cluster* cluster) {
    FreeOwnedData(cluster);
    *cluster = {};
}

std::int32_t ClusterGetAttributes(const Cluster* cluster) {
    return cluster != nullptr ? static_cast<std::int32_t>(cluster->attributes) : -1;
}

void ClusterSetAttributes(Cluster* cluster, std::uint32_t attributes) {
    if (cluster != nullptr) {
        cluster->attributes = attributes;
    }
}

// Changes the stored stride alone and leaves the elements as they are; later resizes and copies
// compute their bytes from it. Null clusters and strides above 65535 are ignored.
void ClusterSetStride(Cluster* cluster, std::uint32_t stride) {
    if (cluster != nullptr && stride <= std::numeric_limits<std::uint16_t>::max()) {
        cluster->stride = static_cast<std::uint16_t>(stride);
    }
}

} // namespace engine
