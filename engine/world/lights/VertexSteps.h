#pragma once

#include "engine/core/pipeline/PipelineRecords.h"

#include <cstdint>

namespace engine {

// The vertices a lighting step covers. A steps cluster ("RxVSteps.csl") with data names the first vertex in its
// first byte and the distance to each next one in the bytes after, one byte per vertex; without one every vertex
// is covered in order. Never beyond `vertexCount`.
template <typename Visit>
void ForEachSteppedVertex(const Cluster* steps, std::uint32_t vertexCount, Visit visit) {
    if (steps == nullptr || (steps->flags & ClusterHasData) == 0 || steps->data == nullptr) {
        for (std::uint32_t i = 0; i < vertexCount; ++i) {
            visit(i);
        }
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(steps->data);
    std::uint32_t vertex = 0;
    for (std::uint32_t i = 0; i < steps->used; ++i) {
        vertex += bytes[i];
        if (vertex >= vertexCount) {
            return;
        }
        visit(vertex);
    }
}

} // namespace engine
