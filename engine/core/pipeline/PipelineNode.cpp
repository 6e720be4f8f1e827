/*
 * Answers questions about a pipeline node and changes which clusters its definition asks for. A
 * definition is not edited in place here: each change builds a changed copy in one allocation,
 * hangs it on the node and gives up the old one, so pointers into the earlier definition must not
 * be kept. Requesting or replacing a cluster needs a locked pipeline that holds the node, while
 * the direct clone calls check only the node and its definition.
 */
#include "engine/core/pipeline/PipelineNode.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineNodeBlock.h"

#include <cstddef>
#include <cstring>

namespace engine {
namespace {

constexpr std::int32_t kNotListed = -1;

// The callers here ask for at most one of the two changes; with neither, the clone is a plain
// editable copy.
struct CloneChange {
    const ClusterDefinition* added;      // null for none
    ClusterRequirement addedRequirement; // at the node's input
    std::int32_t replacedIndex;          // -1 for none
    const ClusterDefinition* replacement;
};

// Counts the terminator, as CopyText does; the two must agree, or the texts would run past the
// allocation.
std::size_t TextBytes(const char* text) {
    return text != nullptr ? std::strlen(text) + 1 : 0;
}

const char* CopyText(const char* text, char*& cursor) {
    if (text == nullptr) {
        return nullptr;
    }
    const std::size_t bytes = std::strlen(text) + 1;
    std::memcpy(cursor, text, bytes);
    const char* copy = cursor;
    cursor += bytes;
    return copy;
}

// One allocation: the record, clusters of interest, outputs, requirements, validities, then the texts.
NodeDefinition* Clone(PipelineNode* node, const CloneChange& change) {
    const NodeDefinition* source = node->definition;
    const std::uint32_t clusters = source->clusterCount + (change.added != nullptr ? 1 : 0);
    if (clusters > kMaxClustersOfInterest) {
        RaiseCoreError(ErrorTooManyClusters);
        return nullptr;
    }
    const std::uint32_t outputs = source->outputCount;
    std::size_t textBytes = TextBytes(source->name);
    for (std::uint32_t o = 0; o < outputs; ++o) {
        textBytes += TextBytes(source->outputs[o].name);
    }
    const std::size_t bytes = sizeof(NodeDefinition) + clusters * sizeof(ClusterOfInterest) +
                              outputs * sizeof(NodeOutput) + clusters * sizeof(ClusterRequirement) +
                              outputs * clusters * sizeof(ClusterValidity) + textBytes;
    // With two clusters, one more added and two outputs, this holds 3 clusters of interest, 2
    // outputs, 3 requirements and 2 * 3 = 6 validities. The texts come last because characters
    // need no alignment.
    auto* memory = static_cast<std::byte*>(EngineMalloc(bytes));
    if (memory == nullptr) {
        return nullptr;
    }
    auto* copy = reinterpret_cast<NodeDefinition*>(memory);
    auto* interest = reinterpret_cast<ClusterOfInterest*>(copy + 1);
    auto* outputRecords = reinterpret_cast<NodeOutput*>(interest + clusters);
    auto* requirements = reinterpret_cast<ClusterRequirement*>(outputRecords + outputs);
    auto* validities = reinterpret_cast<ClusterValidity*>(requirements + clusters);
    auto* text = reinterpret_cast<char*>(validities + outputs * clusters);

    *copy = *source;
    copy->name = CopyText(source->name, text);
    for (std::uint32_t c = 0; c < source->clusterCount; ++c) {
        interest[c] = source->clusters[c];
        requirements[c] = source->inputRequirements[c];
    }
    if (change.added != nullptr) {
        interest[clusters - 1] = {change.added, 0, 0};
        requirements[clusters - 1] = change.addedRequirement;
    }
    if (change.replacedIndex >= 0) {
        interest[change.replacedIndex].cluster = change.replacement;
    }
    for (std::uint32_t o = 0; o < outputs; ++o) {
        const NodeOutput& output = source->outputs[o];
        // Each output has a row of `clusters` validities: with three clusters, the row of output 1
        // starts at entry 3. The row length includes an added cluster, which gets the output's
        // rule for clusters it does not list.
        ClusterValidity* validity = validities + o * clusters;
        for (std::uint32_t c = 0; c < source->clusterCount; ++c) {
            validity[c] = output.validity[c];
        }
        if (change.added != nullptr) {
            validity[clusters - 1] = output.otherClusters;
        }
        outputRecords[o] = {CopyText(output.name, text), validity, output.otherClusters};
    }
    copy->clusterCount = clusters;
    copy->clusters = interest;
    copy->inputRequirements = requirements;
    copy->outputs = outputRecords;
    copy->editable = 1;
    copy->useCount = 0;

    // Done only once the copy is complete, so a failure above leaves the node as it was. The old
    // definition may be gone after the last call, and `source` with it.
    NodeDefinition* old = node->definition;
    node->definition = copy;
    NodeDefinitionFreeIfUnused(old);
    return copy;
}

bool IsLockedNode(Pipeline* pipeline, PipelineNode* node) {
    return CheckLocked(pipeline) && PipelineNodeIndex(pipeline, node) >= 0;
}

} // namespace

// Compares addresses, so another definition with equal contents is not found.
std::int32_t NodeDefinitionFindCluster(const NodeDefinition* definition, const ClusterDefinition* cluster) {
    for (std::uint32_t c = 0; c < definition->clusterCount; ++c) {
        if (definition->clusters[c].cluster == cluster) {
            return static_cast<std::int32_t>(c);
        }
    }
    return kNotListed;
}

// The result points at the node's own connection, so a caller can read or change it in place; a
// negative value there means unconnected. Outputs without a name are skipped, and of equal names
// the first wins.
std::int32_t* PipelineNodeFindOutputByName(PipelineNode* node, const char* name) {
    if (node == nullptr || node->definition == nullptr || name == nullptr) {
        return nullptr;
    }
    for (std::uint32_t o = 0; o < node->outputCount; ++o) {
        const char* outputName = node->definition->outputs[o].name;
        if (outputName != nullptr && std::strcmp(outputName, name) == 0) {
            return &node->outputs[o];
        }
    }
    return nullptr;
}

std::int32_t* PipelineNodeFindOutputByIndex(PipelineNode* node, std::uint32_t index) {
    if (node == nullptr || index >= node->outputCount) {
        return nullptr;
    }
    return &node->outputs[index];
}

PipelineNode* PipelineNodeFindInput(PipelineNode* node) {
    return node != nullptr && node->definition != nullptr ? node : nullptr;
}

Pipeline* PipelineNodeRequestCluster(Pipeline* pipeline, PipelineNode* node, const ClusterDefinition* cluster) {
    if (!IsLockedNode(pipeline, node) || cluster == nullptr ||
        NodeDefinitionFindCluster(node->definition, cluster) >= 0) {
        return nullptr;
    }
    return Clone(node, {cluster, ClusterOptional, kNotListed, nullptr}) != nullptr ? pipeline : nullptr;
}

Pipeline* PipelineNodeReplaceCluster(Pipeline* pipeline, PipelineNode* node, const ClusterDefinition* oldCluster,
                                     const ClusterDefinition* newCluster) {
    if (!IsLockedNode(pipeline, node)) {
        return nullptr;
    }
    const std::int32_t index = NodeDefinitionFindCluster(node->definition, oldCluster);
    if (index < 0) {
        return nullptr;
    }
    // The new cluster takes over the old one's index, requirement and validities.
    return Clone(node, {nullptr, ClusterNotWanted, index, newCluster}) != nullptr ? pipeline : nullptr;
}

NodeDefinition* NodeDefinitionCloneWithCluster(PipelineNode* node, const ClusterDefinition* cluster) {
    if (node == nullptr || node->definition == nullptr) {
        RaiseCoreError(ErrorMissingArgument);
        return nullptr;
    }
    return Clone(node, {cluster, ClusterNotWanted, kNotListed, nullptr});
}

// A cluster that is already listed gives null without raising an error and leaves the definition
// alone; a null cluster gives an editable copy with nothing added.
NodeDefinition* NodeDefinitionMakeEditable(PipelineNode* node, const ClusterDefinition* cluster) {
    if (node != nullptr && node->definition != nullptr && cluster != nullptr &&
        NodeDefinitionFindCluster(node->definition, cluster) >= 0) {
        return nullptr;
    }
    return NodeDefinitionCloneWithCluster(node, cluster);
}

PipelineCluster* PipelineNodeGetPipelineCluster(PipelineNode* node, std::uint32_t index) {
    if (node == nullptr || node->definition == nullptr || node->inputToSlot == nullptr ||
        index >= node->definition->clusterCount) {
        return nullptr;
    }
    // The index is that of a cluster of interest, not a slot: with inputToSlot[2] at 0, index 2
    // yields slotClusters[0]. A negative entry means the cluster has no slot.
    const std::int32_t slot = node->inputToSlot[index];
    return slot >= 0 ? node->slotClusters[slot] : nullptr;
}

// A null node gives -1 and a node without a handler 0. The handler's own result is passed on
// unchanged, so it can be either of these as well.
std::int32_t PipelineNodeSendConfigMessage(PipelineNode* node, std::uint32_t message, std::int32_t intParameter,
                                           void* pointerParameter) {
    if (node == nullptr) {
        return -1;
    }
    if (node->definition == nullptr || node->definition->configMessage == nullptr) {
        return 0;
    }
    return node->definition->configMessage(node, message, intParameter, pointerParameter);
}

PipelineNode* PipelineNodeForAllConnectedOutputs(PipelineNode* node, Pipeline* pipeline,
                                                 PipelineNodeOutputCallback callback, void* data) {
    if (callback == nullptr || PipelineNodeIndex(pipeline, node) < 0) {
        return nullptr;
    }
    for (std::uint32_t o = 0; o < node->outputCount; ++o) {
        PipelineNode* target =
            node->outputs[o] >= 0 ? PipelineGetNode(pipeline, static_cast<std::uint32_t>(node->outputs[o])) : nullptr;
        // A callback ends the walk by returning 0; the node is returned all the same, so the
        // result does not tell whether the walk was cut short.
        if (target != nullptr && callback(node, target, data) == 0) {
            break;
        }
    }
    return node;
}

void* PipelineNodeCreateInitData(PipelineNode* node, std::uint32_t size) {
    if (node == nullptr) {
        RaiseCoreError(ErrorMissingArgument);
        return nullptr;
    }
    // At least one byte is asked for, so size 0 does not depend on what an empty allocation
    // returns. The old data is freed only once the new block is there, so a failure keeps it; its
    // contents are not carried over.
    void* data = EngineMalloc(size != 0 ? size : 1);
    if (data == nullptr) {
        return nullptr;
    }
    EngineFree(node->initData);
    node->initData = data;
    node->initDataSize = size;
    return data;
}

void* PipelineNodeGetInitData(PipelineNode* node) {
    return node != nullptr ? node->initData : nullptr;
}

// Attributes of 0xFFFFFFFF also read as -1, the answer for a null cluster.
std::int32_t PipelineClusterGetCreationAttributes(const PipelineCluster* cluster) {
    return cluster != nullptr ? static_cast<std::int32_t>(cluster->creationAttributes) : -1;
}

void PipelineClusterSetCreationAttributes(PipelineCluster* cluster, std::uint32_t attributes) {
    if (cluster != nullptr) {
        cluster->creationAttributes = attributes;
    }
}

} // namespace engine
