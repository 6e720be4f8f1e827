#pragma once

#include "engine/core/pipeline/PipelineRecords.h"

namespace engine {

// The engine's standard node definitions: static records with a body only.

// 3D immediate mode's transform: the caller's batch into a packet, its camera- and screen-space vertices, and the
// arrays kept in the heap for the draws that follow.
NodeDefinition* NodeDefinitionGetImmInstance();
NodeDefinition* NodeDefinitionGetTransform();
NodeDefinition* NodeDefinitionGetImmStash();

// 3D immediate mode's draws: the stash and the caller's primitive into a packet, then every primitive type into an
// indexed triangle or line list.
NodeDefinition* NodeDefinitionGetImmRenderSetup();
NodeDefinition* NodeDefinitionGetImmMangleTriangleIndices();
NodeDefinition* NodeDefinitionGetImmMangleLineIndices();

NodeDefinition* NodeDefinitionGetCullTriangle();
NodeDefinition* NodeDefinitionGetClipTriangle();
NodeDefinition* NodeDefinitionGetClipLine();
NodeDefinition* NodeDefinitionGetSubmitTriangle();
NodeDefinition* NodeDefinitionGetSubmitLine();

} // namespace engine
