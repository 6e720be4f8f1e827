/*
 * Creates, copies, locks and destroys pipelines, and holds the primitives that append and remove
 * nodes while one is locked. A node names its successors by index into the node array, so whatever
 * moves nodes must also rewrite outputs and the entry point. Locking swaps the node block for one
 * of fixed layout, runs the node terms and gives up each node's use of its definition; cloning
 * takes the same lock and append path and then unlocks. Append and remove make no lock check of
 * their own, so their callers must pass a locked pipeline.
 */
#include "engine/core/pipeline/Pipeline.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/pipeline/PipelineModule.h"
#include "engine/core/pipeline/PipelineNode.h"
#include "engine/core/pipeline/PipelineNodeBlock.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::int32_t kUnconnected = -1;

void FreeInitData(PipelineNode& node) {
    EngineFree(node.initData);
    node.initData = nullptr;
    node.initDataSize = 0;
}

// What goes with a node of an unlocked pipeline: its term, its use of the definition and its data.
void RetireUnlockedNode(PipelineNode& node) {
    NodeDefinition* definition = node.definition;
    if (definition != nullptr) {
        if (definition->nodeTerm != nullptr) {
            // The term runs first, while the node, its definition and its initialisation data are
            // still whole.
            definition->nodeTerm(&node);
        }
        // The release may run the definition's own term, so the memory can go only after it.
        NodeDefinitionRelease(definition);
        NodeDefinitionFreeIfUnused(definition);
    }
    FreeInitData(node);
    node = {};
}

} // namespace

// Points the node at its own rows of the block. A node copied from another place still carries
// that place's pointers, so each copy into the block needs this call, or writes through outputs
// would land in another row.
void LockedNodeAttach(LockedNodeBlock* block, std::uint32_t index) {
    block->nodes[index].outputs = block->outputs[index];
    block->nodes[index].ordering = &block->ordering[index];
}

bool CheckLocked(const Pipeline* pipeline) {
    if (pipeline == nullptr) {
        RaiseCoreError(ErrorMissingArgument);
        return false;
    }
    if (pipeline->locked == 0) {
        RaiseCoreError(ErrorPipelineNotLocked);
        return false;
    }
    return true;
}

// Each call must match a use taken earlier. The step from 1 to 0 runs the definition's term;
// freeing is left to NodeDefinitionFreeIfUnused.
void NodeDefinitionRelease(NodeDefinition* definition) {
    if (--definition->useCount == 0 && definition->definitionTerm != nullptr) {
        definition->definitionTerm(definition);
    }
}

void NodeDefinitionFreeIfUnused(NodeDefinition* definition) {
    if (definition != nullptr && definition->editable != 0 && definition->useCount == 0) {
        EngineFree(definition);
    }
}

// Every refusal comes before nodeCount moves, so a refused call leaves the pipeline as it was. The
// locked node takes no use of the definition, it only points to it.
std::int32_t LockedPipelineAppendNode(Pipeline* pipeline, NodeDefinition* definition) {
    if (definition == nullptr) {
        RaiseCoreError(ErrorMissingArgument);
        return kUnconnected;
    }
    if (definition->outputCount > kMaxNodeOutputs) {
        RaiseCoreError(ErrorTooManyOutputs);
        return kUnconnected;
    }
    if (definition->clusterCount > kMaxClustersOfInterest) {
        RaiseCoreError(ErrorTooManyClusters);
        return kUnconnected;
    }
    const PipelineModuleState* module = PipelineModuleGetState();
    const std::uint32_t maxNodes = module != nullptr ? module->maxNodesPerPipeline : kMaxPipelineNodes;
    if (pipeline->nodeCount >= maxNodes) {
        RaiseCoreError(ErrorTooManyNodes);
        return kUnconnected;
    }
    LockedNodeBlock* block = LockedBlock(pipeline);
    const std::uint32_t index = pipeline->nodeCount++;
    PipelineNode& node = block->nodes[index];
    node = {};
    node.definition = definition;
    node.outputCount = definition->outputCount;
    LockedNodeAttach(block, index);
    // The whole row is set, not just the definition's outputs: nothing has cleared the block
    // before, and a 0 would read as a connection to node 0.
    for (std::int32_t& output : block->outputs[index]) {
        output = kUnconnected;
    }
    block->ordering[index] = {};
    return static_cast<std::int32_t>(index);
}

// Moves the later nodes down one place, then renumbers the connections. When 0 leads to 1 and 1 to
// 2, removing node 1 turns node 2 into node 1 and node 0's output into -1. The index must be below
// nodeCount. Node pointers and output handles past the index no longer name the same node
// afterwards.
void LockedPipelineRemoveNode(Pipeline* pipeline, std::uint32_t index) {
    LockedNodeBlock* block = LockedBlock(pipeline);
    PipelineNode& removed = block->nodes[index];
    FreeInitData(removed);
    NodeDefinitionFreeIfUnused(removed.definition);
    const std::uint32_t count = --pipeline->nodeCount;
    // The count is already the reduced one, so i + 1 reaches at most the old last node.
    for (std::uint32_t i = index; i < count; ++i) {
        block->nodes[i] = block->nodes[i + 1];
        std::memcpy(block->outputs[i], block->outputs[i + 1], sizeof(block->outputs[i]));
        block->ordering[i] = block->ordering[i + 1];
        LockedNodeAttach(block, i);
    }
    block->nodes[count] = {};
    const auto gone = static_cast<std::int32_t>(index);
    // The rows have moved by now, but the values in them are still the old indices.
    for (std::uint32_t i = 0; i < count; ++i) {
        for (std::uint32_t o = 0; o < block->nodes[i].outputCount; ++o) {
            std::int32_t& target = block->outputs[i][o];
            if (target == gone) {
                target = kUnconnected;
            } else if (target > gone) {
                --target;
            }
        }
    }
    if (pipeline->entryPoint > gone) {
        --pipeline->entryPoint;
    } else if (pipeline->entryPoint == gone) {
        // A removed entry point falls back to node 0, even when no node is left.
        pipeline->entryPoint = 0;
    }
}

Pipeline* PipelineCreate() {
    PipelineModuleState* module = PipelineModuleGetState();
    if (module == nullptr || module->pipelines == nullptr) {
        RaiseCoreError(ErrorEngineNotStarted);
        return nullptr;
    }
    auto* pipeline = static_cast<Pipeline*>(engineInstance->freeListAlloc(module->pipelines));
    if (pipeline == nullptr) {
        RaiseCoreError(ErrorOutOfMemory, sizeof(Pipeline));
        return nullptr;
    }
    *pipeline = {};
    return pipeline;
}

void PipelineDestroy(Pipeline* pipeline) {
    if (pipeline == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < pipeline->nodeCount; ++i) {
        PipelineNode& node = pipeline->nodes[i];
        // Nodes of a locked pipeline owe no term and no release: PipelineLock has done both, or
        // they were appended without a use.
        if (pipeline->locked != 0) {
            FreeInitData(node);
            NodeDefinitionFreeIfUnused(node.definition);
        } else {
            RetireUnlockedNode(node);
        }
    }
    // Freed after the loop, because the terms may still read private data kept in the block.
    EngineFree(pipeline->nodeBlock);
    PipelineModuleState* module = PipelineModuleGetState();
    if (module != nullptr && module->pipelines != nullptr) {
        engineInstance->freeListFree(module->pipelines, pipeline);
    }
}

// Node indices survive the lock, node pointers do not, as the old block is freed at the end.
Pipeline* PipelineLock(Pipeline* pipeline) {
    if (pipeline == nullptr) {
        RaiseCoreError(ErrorMissingArgument);
        return nullptr;
    }
    if (pipeline->locked != 0) {
        return pipeline;
    }
    auto* block = static_cast<LockedNodeBlock*>(EngineMalloc(sizeof(LockedNodeBlock)));
    if (block == nullptr) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < pipeline->nodeCount; ++i) {
        const PipelineNode& node = pipeline->nodes[i];
        // The copy is shallow: the initialisation data passes to the new block by pointer.
        block->nodes[i] = node;
        LockedNodeAttach(block, i);
        for (std::uint32_t o = 0; o < kMaxNodeOutputs; ++o) {
            block->outputs[i][o] = o < node.outputCount ? node.outputs[o] : kUnconnected;
        }
        block->ordering[i] = {};
    }
    void* unlockedBlock = pipeline->nodeBlock;
    pipeline->nodeBlock = block;
    pipeline->nodeBlockSize = sizeof(LockedNodeBlock);
    pipeline->nodes = block->nodes;
    pipeline->locked = 1;
    for (std::uint32_t i = 0; i < pipeline->nodeCount; ++i) {
        // The term still sees the node's private data, which lives in the unlocked block until it goes.
        PipelineNode& node = block->nodes[i];
        if (node.definition->nodeTerm != nullptr) {
            node.definition->nodeTerm(&node);
        }
        // Even at zero uses the definition is not freed here, since the locked node still points
        // to it.
        NodeDefinitionRelease(node.definition);
        // Cleared before the old block goes, so that no node keeps run-time state of the unlocked
        // layout.
        node.slotClusters = nullptr;
        node.slotContinueMasks = nullptr;
        node.privateData = nullptr;
        node.inputToSlot = nullptr;
    }
    pipeline->packet = nullptr;
    pipeline->packetSlots = 0;
    pipeline->packetState = PacketNone;
    pipeline->inputRequirementCount = 0;
    pipeline->inputRequirements = nullptr;
    EngineFree(unlockedBlock);
    return pipeline;
}

// Builds the copy as an editor would: lock an empty pipeline, append the definitions in order,
// unlock. Node i of the source becomes node i of the copy, so output indices and the entry point
// carry over unchanged.
Pipeline* PipelineClone(Pipeline* pipeline) {
    if (pipeline == nullptr || pipeline->locked != 0) {
        return nullptr;
    }
    Pipeline* copy = PipelineCreate();
    if (copy == nullptr) {
        return nullptr;
    }
    copy->ownerId = pipeline->ownerId;
    copy->ownerData = pipeline->ownerData;
    bool copied = PipelineLock(copy) != nullptr;
    for (std::uint32_t i = 0; copied && i < pipeline->nodeCount; ++i) {
        const PipelineNode& node = pipeline->nodes[i];
        copied = LockedPipelineAppendNode(copy, node.definition) >= 0;
        if (copied) {
            std::memcpy(copy->nodes[i].outputs, node.outputs, node.outputCount * sizeof(std::int32_t));
        }
        if (copied && node.initData != nullptr) {
            // The copy needs data of its own, because each pipeline frees its nodes' data when
            // destroyed.
            void* data = PipelineNodeCreateInitData(&copy->nodes[i], node.initDataSize);
            copied = data != nullptr;
            if (copied) {
                std::memcpy(data, node.initData, node.initDataSize);
            }
        }
    }
    if (copied) {
        copy->entryPoint = pipeline->entryPoint;
        copied = LockedPipelineUnlock(copy) != nullptr;
    }
    if (!copied) {
        // Destruction handles both states, so a failure at the lock, at a node or at the unlock
        // can end here.
        PipelineDestroy(copy);
        return nullptr;
    }
    return copy;
}

// The search begins after `start`, so passing each result back in walks all nodes of that name. A
// start outside the pipeline gives null, not a search from the beginning.
PipelineNode* PipelineFindNodeByName(Pipeline* pipeline, const char* name, PipelineNode* start) {
    if (pipeline == nullptr || name == nullptr) {
        return nullptr;
    }
    std::uint32_t first = 0;
    if (start != nullptr) {
        const std::int32_t index = PipelineNodeIndex(pipeline, start);
        if (index < 0) {
            return nullptr;
        }
        first = static_cast<std::uint32_t>(index) + 1;
    }
    for (std::uint32_t i = first; i < pipeline->nodeCount; ++i) {
        const NodeDefinition* definition = pipeline->nodes[i].definition;
        if (definition != nullptr && definition->name != nullptr &&
            engineInstance->stringFuncs.StrCompare(definition->name, name) == 0) {
            return &pipeline->nodes[i];
        }
    }
    return nullptr;
}

PipelineNode* PipelineGetNode(Pipeline* pipeline, std::uint32_t index) {
    if (pipeline == nullptr || index >= pipeline->nodeCount) {
        return nullptr;
    }
    return &pipeline->nodes[index];
}

// Works on integer addresses, since the node may lie outside the array, where pointer subtraction
// is undefined. An address two records past the first gives 2; one inside a record, or at or
// beyond nodeCount, gives -1.
std::int32_t PipelineNodeIndex(const Pipeline* pipeline, const PipelineNode* node) {
    if (pipeline == nullptr || node == nullptr || pipeline->nodes == nullptr) {
        return kUnconnected;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(node);
    const auto first = reinterpret_cast<std::uintptr_t>(pipeline->nodes);
    if (address < first || (address - first) % sizeof(PipelineNode) != 0) {
        return kUnconnected;
    }
    const std::uintptr_t index = (address - first) / sizeof(PipelineNode);
    return index < pipeline->nodeCount ? static_cast<std::int32_t>(index) : kUnconnected;
}

} // namespace engine
