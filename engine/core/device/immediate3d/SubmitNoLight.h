#pragma once

#include "engine/core/pipeline/PipelineRecords.h"

#include <cstdint>

namespace engine {

// "SubmitNoLight.csl": draws a packet's untransformed, unlit object-space vertices through the device, with the
// packet's render state and, unless it is the identity, its object-to-world matrix.
NodeDefinition* NodeDefinitionGetSubmitNoLight();
std::int32_t SubmitNoLightNode(PipelineNode* node, const PipelineNodeParameters* parameters);

// The device's primitive type of an engine one (line list 1 to point list 6); 0 for one it has none for.
std::uint32_t DevicePrimitiveType(std::uint32_t primitive);

} // namespace engine
