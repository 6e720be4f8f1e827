#pragma once

#include "engine/core/pipeline/PipelineRecords.h"

#include <cstddef>

namespace engine {

// A static node definition that has only a body: no callbacks and no private data.
template <std::size_t Clusters>
constexpr NodeDefinition
BodyOnlyNode(const char* name, NodeBodyFunction body, const ClusterOfInterest (&clusters)[Clusters],
             const ClusterRequirement (&requirements)[Clusters], const NodeOutput* outputs, std::uint32_t outputCount) {
    return {name,     body,     nullptr,      nullptr,     nullptr, nullptr, nullptr, nullptr,
            Clusters, clusters, requirements, outputCount, outputs, 0,       0,       0};
}

} // namespace engine
