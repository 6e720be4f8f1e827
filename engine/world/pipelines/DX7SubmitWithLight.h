#pragma once

#include "engine/core/pipeline/PipelineRecords.h"
#include "engine/core/pipeline/StandardClusters.h"

#include <cstdint>

namespace engine {

// Draws one mesh once the submit node has set every device state: (packet, the execution's heap, the vertices,
// the indices or null, the mesh state). Nonzero for success.
using SubmitRenderCallback = std::int32_t (*)(PipelinePacket* packet, PipelineHeap* heap, Cluster* vertices,
                                              Cluster* indices, MeshState* mesh);

// "DX7SubmitWithLight.csl": the device material pipeline's node. Sets the texture, vertex alpha, lights, material
// and world transform of a packet's mesh, then draws it through the node's render callback.
NodeDefinition* NodeDefinitionGetDX7SubmitWithLight();
std::int32_t DX7SubmitWithLightNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters);
// Fills the primitive translation table.
std::int32_t DX7SubmitWithLightNodeInit(NodeDefinition* definition);
// Gives the node the default render callback.
std::int32_t DX7SubmitWithLightPipelineNodeInit(PipelineNode* node);

// Null stores the default. The node.
PipelineNode* DX7SubmitWithLightSetRenderCallback(PipelineNode* node, SubmitRenderCallback callback);
SubmitRenderCallback DX7SubmitWithLightGetRenderCallback(PipelineNode* node);

// Draws from the device vertex buffer the packet names, or from the packet's own copy of the vertices when a
// software light has changed them. Always succeeds: a draw the device refuses is counted and logged, and the mesh
// is not drawn.
std::int32_t DX7SubmitWithLightDefaultRender(PipelinePacket* packet, PipelineHeap* heap, Cluster* vertices,
                                             Cluster* indices, MeshState* mesh);

// Draws the device refused since the program started: the pipelines still report success for them.
std::uint32_t DX7SubmitWithLightDeviceErrors();

} // namespace engine
