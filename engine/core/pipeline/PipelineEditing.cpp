/*
 * Edits the node graph of a locked pipeline: adds runs of nodes, replaces and deletes nodes, joins
 * and cuts outputs. Node pointers and output handles from the caller are checked against the
 * pipeline and turned into indices, and changes to the node array go through
 * LockedPipelineAppendNode and LockedPipelineRemoveNode, which keep the numbering consistent. The
 * debug insertion alone starts from an unlocked pipeline and takes it through lock, edit and
 * unlock in one call.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineModule.h"
#include "engine/core/pipeline/PipelineNode.h"
#include "engine/core/pipeline/PipelineNodeBlock.h"

namespace engine {
namespace {

constexpr std::int32_t kUnconnected = -1;

// The node's index in a locked pipeline, or -1.
std::int32_t LockedIndex(Pipeline* pipeline, PipelineNode* node) {
    // A missing or unlocked pipeline raises an error; a null or foreign node gives -1 silently.
    return CheckLocked(pipeline) ? PipelineNodeIndex(pipeline, node) : kUnconnected;
}

// Whether the handle is one of the pipeline's output slots.
bool IsOutputOf(Pipeline* pipeline, const std::int32_t* output) {
    // Compares addresses and never reads through the handle, so callers can ask before
    // dereferencing it. The spare entries of a row past outputCount do not qualify.
    LockedNodeBlock* block = LockedBlock(pipeline);
    for (std::uint32_t i = 0; i < pipeline->nodeCount; ++i) {
        const std::int32_t* first = block->outputs[i];
        if (output >= first && output < first + block->nodes[i].outputCount) {
            return true;
        }
    }
    return false;
}

// Every cluster definition live at the node, not yet in the list.
void CollectLiveClusters(const PipelineNode* node, std::uint32_t slots, const ClusterDefinition** live,
                         std::uint32_t& count) {
    if (node == nullptr || node->slotClusters == nullptr) {
        return;
    }
    for (std::uint32_t s = 0; s < slots; ++s) {
        const PipelineCluster* cluster = node->slotClusters[s];
        if (cluster == nullptr) {
            continue;
        }
        bool listed = false;
        for (std::uint32_t i = 0; i < count && !listed; ++i) {
            // Compared by address. The list is shared by the calls for both neighbours, so a
            // cluster live at both is listed once.
            listed = live[i] == cluster->definition;
        }
        if (!listed) {
            live[count++] = cluster->definition;
        }
    }
}

} // namespace

Pipeline* LockedPipelineAddFragment(Pipeline* pipeline, std::int32_t* firstIndex,
                                    std::initializer_list<NodeDefinition*> definitions) {
    if (!CheckLocked(pipeline)) {
        return nullptr;
    }
    // A null definition ends the list: A, B, null, C asks for two nodes.
    std::uint32_t wanted = 0;
    for (const NodeDefinition* definition : definitions) {
        if (definition == nullptr) {
            break;
        }
        ++wanted;
    }
    const PipelineModuleState* module = PipelineModuleGetState();
    const std::uint32_t maxNodes = module != nullptr ? module->maxNodesPerPipeline : kMaxPipelineNodes;
    // Tested for the whole fragment before the first append: with 6 nodes, a limit of 8 and 3
    // wanted, nothing is added.
    if (pipeline->nodeCount + wanted > maxNodes) {
        RaiseCoreError(ErrorTooManyNodes);
        return nullptr;
    }
    const auto first = static_cast<std::int32_t>(pipeline->nodeCount);
    std::uint32_t added = 0;
    for (NodeDefinition* definition : definitions) {
        if (added == wanted) {
            break;
        }
        const std::int32_t index = LockedPipelineAppendNode(pipeline, definition);
        if (index < 0) {
            break;
        }
        if (added > 0) {
            PipelineNode& previous = pipeline->nodes[index - 1];
            // The node just appended is not yet counted in `added`, so it is removed here and the
            // rollback below takes the rest.
            if (previous.outputCount == 0 || previous.outputs[0] != kUnconnected) {
                LockedPipelineRemoveNode(pipeline, static_cast<std::uint32_t>(index));
                break;
            }
            previous.outputs[0] = index;
        }
        ++added;
    }
    if (added != wanted) {
        // Goes from the last added back to the first, so no index still to be removed shifts: with
        // first 4 and two added, node 5 goes, then node 4.
        while (added > 0) {
            LockedPipelineRemoveNode(pipeline, static_cast<std::uint32_t>(first) + --added);
        }
        return nullptr;
    }
    if (firstIndex != nullptr) {
        *firstIndex = first;
    }
    return pipeline;
}

Pipeline* LockedPipelineReplaceNode(Pipeline* pipeline, PipelineNode* node, NodeDefinition* definition) {
    const std::int32_t old = LockedIndex(pipeline, node);
    if (old < 0) {
        return nullptr;
    }
    // Appending comes first, so a refused definition leaves the old node in place.
    const std::int32_t added = LockedPipelineAppendNode(pipeline, definition);
    if (added < 0) {
        return nullptr;
    }
    PipelineNode& oldNode = pipeline->nodes[old];
    PipelineNode& newNode = pipeline->nodes[added];
    for (std::uint32_t o = 0; o < oldNode.outputCount && o < newNode.outputCount; ++o) {
        newNode.outputs[o] = oldNode.outputs[o];
    }
    // The scan includes the new node, so an old node that led to itself gives a new one that leads
    // to itself.
    for (std::uint32_t i = 0; i < pipeline->nodeCount; ++i) {
        for (std::uint32_t o = 0; o < pipeline->nodes[i].outputCount; ++o) {
            if (pipeline->nodes[i].outputs[o] == old) {
                pipeline->nodes[i].outputs[o] = added;
            }
        }
    }
    if (pipeline->entryPoint == old) {
        pipeline->entryPoint = added;
    }
    // Removal comes last, as it lowers every index above the old one. With old 1 and added 3, the
    // new node ends up as node 2, and the outputs and entry point just set to 3 become 2.
    LockedPipelineRemoveNode(pipeline, static_cast<std::uint32_t>(old));
    return pipeline;
}

Pipeline* LockedPipelineDeleteNode(Pipeline* pipeline, PipelineNode* node) {
    const std::int32_t index = LockedIndex(pipeline, node);
    if (index < 0) {
        return nullptr;
    }
    // Outputs that led to the node become unconnected; they are not joined to its successors.
    LockedPipelineRemoveNode(pipeline, static_cast<std::uint32_t>(index));
    return pipeline;
}

Pipeline* LockedPipelineAddPath(Pipeline* pipeline, std::int32_t* output, PipelineNode* node) {
    const std::int32_t index = LockedIndex(pipeline, node);
    // The order matters: the handle is read only after IsOutputOf has found it in the block.
    if (index < 0 || output == nullptr || !IsOutputOf(pipeline, output) || *output != kUnconnected) {
        return nullptr;
    }
    *output = index;
    return pipeline;
}

Pipeline* LockedPipelineDeletePath(Pipeline* pipeline, std::int32_t* output, PipelineNode* node) {
    const std::int32_t index = LockedIndex(pipeline, node);
    if (index < 0 || output == nullptr || !IsOutputOf(pipeline, output) || *output != index) {
        return nullptr;
    }
    *output = kUnconnected;
    return pipeline;
}

Pipeline* LockedPipelineSetEntryPoint(Pipeline* pipeline, PipelineNode* node) {
    const std::int32_t index = LockedIndex(pipeline, node);
    if (index < 0) {
        return nullptr;
    }
    pipeline->entryPoint = index;
    return pipeline;
}

PipelineNode* LockedPipelineGetEntryPoint(Pipeline* pipeline) {
    // The flag is tested directly, not through CheckLocked, so asking an unlocked pipeline raises
    // no error.
    if (pipeline == nullptr || pipeline->locked == 0 || pipeline->entryPoint < 0) {
        return nullptr;
    }
    return PipelineGetNode(pipeline, static_cast<std::uint32_t>(pipeline->entryPoint));
}

Pipeline* PipelineInsertDebugNode(Pipeline* pipeline, PipelineNode* before, PipelineNode* after,
                                  NodeDefinition* definition) {
    if (pipeline == nullptr || pipeline->locked != 0 || definition == nullptr) {
        return nullptr;
    }
    // Taken as indices because locking frees the block both pointers lead into. The lock keeps the
    // order and the append adds at the end, so the indices still hold afterwards.
    const std::int32_t beforeIndex = PipelineNodeIndex(pipeline, before);
    const std::int32_t afterIndex = PipelineNodeIndex(pipeline, after);
    // A null `after` has index -1, so the test for a null `before` also refuses two nulls.
    if ((before != nullptr && beforeIndex < 0) || (after != nullptr && afterIndex < 0) ||
        (before == nullptr && afterIndex != 0) ||
        (after == nullptr && (before == nullptr || before->outputCount != 0))) {
        return nullptr;
    }
    std::uint32_t rerouted = 0;
    if (before != nullptr && after != nullptr) {
        // Only the first output leading to `after` is rerouted; a second one to the same node
        // stays.
        while (rerouted < before->outputCount && before->outputs[rerouted] != afterIndex) {
            ++rerouted;
        }
        if (rerouted == before->outputCount) {
            return nullptr;
        }
    }
    const ClusterDefinition* live[2 * kMaxPacketSlots]{};
    std::uint32_t liveCount = 0;
    // Gathered before the lock, which clears the slot clusters of every node.
    CollectLiveClusters(before, pipeline->packetSlots, live, liveCount);
    CollectLiveClusters(after, pipeline->packetSlots, live, liveCount);
    if (PipelineLock(pipeline) == nullptr) {
        return nullptr;
    }
    const std::int32_t inserted = LockedPipelineAppendNode(pipeline, definition);
    bool built = inserted >= 0;
    for (std::uint32_t i = 0; built && i < liveCount; ++i) {
        PipelineNode* node = &pipeline->nodes[inserted];
        // A cluster the node's definition already lists is not requested again.
        built = NodeDefinitionFindCluster(node->definition, live[i]) >= 0 ||
                PipelineNodeRequestCluster(pipeline, node, live[i]) != nullptr;
    }
    if (built && after != nullptr) {
        PipelineNode& node = pipeline->nodes[inserted];
        built = node.outputCount > 0;
        if (built) {
            node.outputs[0] = afterIndex;
        }
    }
    if (built) {
        if (before != nullptr) {
            pipeline->nodes[beforeIndex].outputs[rerouted] = inserted;
        } else {
            pipeline->entryPoint = inserted;
        }
    }
    // The node terms have run by now and only a successful unlock makes the pipeline runnable
    // again, so a failure on either side ends it. The caller's pointer is then dead.
    if (!built || LockedPipelineUnlock(pipeline) == nullptr) {
        PipelineDestroy(pipeline);
        return nullptr;
    }
    return pipeline;
}

} // namespace engine
