#pragma once

#include "engine/core/pipeline/PipelineRecords.h"

#include <cstdint>
#include <initializer_list>

namespace engine {

// An empty pipeline, unlocked; null with error 0x80000013 when memory runs out.
Pipeline* PipelineCreate();
// Its nodes go as node removal takes them (their terms run on an unlocked pipeline). Null is ignored.
void PipelineDestroy(Pipeline* pipeline);
// An unlocked copy of an unlocked pipeline: the same nodes, connections, owner and copies of the nodes'
// initialisation data. Null for a locked or null source, or on any failure.
Pipeline* PipelineClone(Pipeline* pipeline);
// Makes the pipeline editable; the terms of its nodes run. Null with error 0x80000013 when memory runs out, the
// pipeline then unchanged.
Pipeline* PipelineLock(Pipeline* pipeline);
// Checks, orders and lays out an edited pipeline so that it can run, then initialises its nodes. Null on failure,
// the pipeline still locked (its nodes possibly at other indices, their connections rewritten to match).
Pipeline* LockedPipelineUnlock(Pipeline* pipeline);

// The first node after `start` (from the first when null) whose definition has that name; null when none.
PipelineNode* PipelineFindNodeByName(Pipeline* pipeline, const char* name, PipelineNode* start);
PipelineNode* PipelineGetNode(Pipeline* pipeline, std::uint32_t index);
// The node's index in the pipeline, or -1 for a node not in it.
std::int32_t PipelineNodeIndex(const Pipeline* pipeline, const PipelineNode* node);

// Editing a locked pipeline. Each returns null and changes nothing for a pipeline that is null (error 0x80000016)
// or not locked (error 52), unless said otherwise.

// Appends one node per definition (up to a null one) and connects output 0 of each to the next. All or nothing:
// a definition refused (errors 40, 41, 42) or a node that cannot lead on removes what the call added.
Pipeline* LockedPipelineAddFragment(Pipeline* pipeline, std::int32_t* firstIndex,
                                    std::initializer_list<NodeDefinition*> definitions);
// A node of the new definition takes the old one's place: its outputs (those both have) and every connection to it.
Pipeline* LockedPipelineReplaceNode(Pipeline* pipeline, PipelineNode* node, NodeDefinition* definition);
Pipeline* LockedPipelineDeleteNode(Pipeline* pipeline, PipelineNode* node);
// The output (a handle from PipelineNodeFindOutputByName or ByIndex) must be unconnected.
Pipeline* LockedPipelineAddPath(Pipeline* pipeline, std::int32_t* output, PipelineNode* node);
// Disconnects the output when it leads to the node.
Pipeline* LockedPipelineDeletePath(Pipeline* pipeline, std::int32_t* output, PipelineNode* node);
Pipeline* LockedPipelineSetEntryPoint(Pipeline* pipeline, PipelineNode* node);
// Null when the pipeline is unlocked or the entry names no node.
PipelineNode* LockedPipelineGetEntryPoint(Pipeline* pipeline);

// Puts a node of the definition on the connection from `before` to `after` of an unlocked pipeline, with every
// cluster live at the two as an optional cluster of interest. `before` may be null when `after` is the first
// node; `after` only when `before` has no outputs. When the pipeline cannot be unlocked again it is destroyed and
// the result is null.
Pipeline* PipelineInsertDebugNode(Pipeline* pipeline, PipelineNode* before, PipelineNode* after,
                                  NodeDefinition* definition);

} // namespace engine
