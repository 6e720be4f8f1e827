#pragma once

#include "engine/core/pipeline/PipelineRecords.h"

#include <cstdint>

namespace engine {

// "SubmitNoLight.csl": draws a packet's untransformed, unlit object-space vertices through the device, with the
// packet's render state and, unless it is the identity, its object-to-world matrix.
NodeDefinition* NodeDefinitionGetSubmitNoLight();
std::int32_t SubmitNoLightNode(PipelineNode* node, const PipelineNodeParameters* parameters);

} // namespace engine
