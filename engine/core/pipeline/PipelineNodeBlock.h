#pragma once

#include "engine/core/pipeline/PipelineRecords.h"

#include <cstdint>

namespace engine {

// The node block of a locked pipeline: room for the most nodes, with output slot i always node i's.
struct LockedNodeBlock {
    PipelineNode nodes[kMaxPipelineNodes];
    std::int32_t outputs[kMaxPipelineNodes][kMaxNodeOutputs];
    NodeOrdering ordering[kMaxPipelineNodes];
};

inline LockedNodeBlock* LockedBlock(Pipeline* pipeline) {
    return static_cast<LockedNodeBlock*>(pipeline->nodeBlock);
}

// Points node i at its output slot and ordering record.
void LockedNodeAttach(LockedNodeBlock* block, std::uint32_t index);

// Appends a node of the definition to a locked pipeline: outputs unconnected, no initialisation data. Its index,
// or -1 with error 40, 41, 42 or 0x80000016.
std::int32_t LockedPipelineAppendNode(Pipeline* pipeline, NodeDefinition* definition);
// Removes node `index` of a locked pipeline: later nodes move down and every connection follows.
void LockedPipelineRemoveNode(Pipeline* pipeline, std::uint32_t index);

// A definition's use ends: its term at 0.
void NodeDefinitionRelease(NodeDefinition* definition);
// Frees an editable definition that no unlocked node uses.
void NodeDefinitionFreeIfUnused(NodeDefinition* definition);

// Raises error 52 or 0x80000016 unless the pipeline is locked.
bool CheckLocked(const Pipeline* pipeline);

} // namespace engine
