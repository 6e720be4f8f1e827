#pragma once

#include "engine/core/pipeline/PipelineRecords.h"

#include <cstdint>

namespace engine {

// Output handles: the address of the node's entry for that output. Null when there is none.
std::int32_t* PipelineNodeFindOutputByName(PipelineNode* node, const char* name);
std::int32_t* PipelineNodeFindOutputByIndex(PipelineNode* node, std::uint32_t index);
// A node has one input: the node itself, when it has a definition.
PipelineNode* PipelineNodeFindInput(PipelineNode* node);

// On a locked pipeline: the node's definition is cloned with the cluster added as optional. Null when the node
// already lists it.
Pipeline* PipelineNodeRequestCluster(Pipeline* pipeline, PipelineNode* node, const ClusterDefinition* cluster);
// On a locked pipeline: the definition is cloned with the cluster of interest naming oldCluster naming newCluster
// instead. Null when oldCluster is not listed.
Pipeline* PipelineNodeReplaceCluster(Pipeline* pipeline, PipelineNode* node, const ClusterDefinition* oldCluster,
                                     const ClusterDefinition* newCluster);
// An editable copy of the node's definition, with the cluster (when given) added as a cluster of interest that the
// node does not want at its input and whose validity on each output is that output's validity of other clusters.
// The node uses the copy; its old definition is freed when editable and unused. Null with error 0x80000013.
NodeDefinition* NodeDefinitionCloneWithCluster(PipelineNode* node, const ClusterDefinition* cluster);
// The same, but null when the cluster is listed already.
NodeDefinition* NodeDefinitionMakeEditable(PipelineNode* node, const ClusterDefinition* cluster);
// The cluster's index among the definition's clusters of interest, or -1.
std::int32_t NodeDefinitionFindCluster(const NodeDefinition* definition, const ClusterDefinition* cluster);

// The pipeline cluster of the node's cluster of interest `index`, or null when it has no slot there.
PipelineCluster* PipelineNodeGetPipelineCluster(PipelineNode* node, std::uint32_t index);
// The handler's result; 0 without a handler, -1 for a null node.
std::int32_t PipelineNodeSendConfigMessage(PipelineNode* node, std::uint32_t message, std::int32_t intParameter,
                                           void* pointerParameter);
// Calls back for each connected output in order until the callback returns 0. Null when the node is not in the
// pipeline or no callback is given.
using PipelineNodeOutputCallback = std::int32_t (*)(PipelineNode* node, PipelineNode* target, void* data);
PipelineNode* PipelineNodeForAllConnectedOutputs(PipelineNode* node, Pipeline* pipeline,
                                                 PipelineNodeOutputCallback callback, void* data);
// A block for the caller's initialisation data, owned by the node, replacing any earlier one; its contents are
// the caller's to fill. Null with error 0x80000013.
void* PipelineNodeCreateInitData(PipelineNode* node, std::uint32_t size);
void* PipelineNodeGetInitData(PipelineNode* node);

// -1 for a null cluster.
std::int32_t PipelineClusterGetCreationAttributes(const PipelineCluster* cluster);
void PipelineClusterSetCreationAttributes(PipelineCluster* cluster, std::uint32_t attributes);

} // namespace engine
