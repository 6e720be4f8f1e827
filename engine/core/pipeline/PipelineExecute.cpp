/*
 * Runs an unlocked pipeline from its first node and moves its packet from node to node, or into
 * another pipeline. A body creates or fetches the packet, reaches clusters through the maps of the
 * node holding it, and dispatches to an output, which can run the next body inside the same call.
 * One shared context names the running pipeline and carries the parameters and a success flag
 * that, once cleared, stays so until the next execution. Dispatching marks the packet dispatched,
 * fetching marks it held, and one left over when a body returns is destroyed.
 */
#include "engine/core/pipeline/PipelineExecute.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineHeap.h"
#include "engine/core/pipeline/PipelineModule.h"

namespace engine {
namespace {

constexpr std::int32_t kNoSlot = -1;

// One execution at a time: the bodies reach it through these.
struct ExecutionContext {
    // Null between executions; during a transfer it names the target pipeline.
    Pipeline* pipeline;
    bool succeeded;
    PipelineNodeParameters parameters;
};

ExecutionContext context{};

// The packet borrows the node's maps. Each move to another node must take them again, or cluster
// indices would resolve by the previous node's numbering.
void TakeMaps(PipelinePacket* packet, const PipelineNode& node) {
    packet->inputToSlot = node.inputToSlot;
    packet->inputCount = node.definition != nullptr ? node.definition->clusterCount : 0;
    packet->slotContinueMasks = node.slotContinueMasks;
    packet->slotClusters = node.slotClusters;
}

bool PacketExists(const Pipeline* pipeline) {
    return pipeline->packetState == PacketHeld || pipeline->packetState == PacketDispatched;
}

} // namespace

Pipeline* PipelineExecute(Pipeline* pipeline, void* data, std::int32_t resetHeap) {
    if (pipeline == nullptr) {
        RaiseCoreError(ErrorMissingArgument);
        return nullptr;
    }
    // A running pipeline blocks a second execution, so a body enters another pipeline through
    // PacketTransferAndRun instead.
    if (pipeline->locked != 0 || pipeline->nodeCount == 0 || context.pipeline != nullptr) {
        return nullptr;
    }
    PipelineHeap* heap = PipelineModuleGetHeap();
    if (resetHeap != 0 && heap != nullptr && heap->dirty != 0) {
        PipelineHeapReset(heap);
    }
    context = {pipeline, true, {data, heap}};
    pipeline->packetState = PacketNone;
    // The run starts at node 0, whatever the entryPoint field holds.
    PipelineNode* entry = &pipeline->nodes[0];
    if (entry->definition->body == nullptr || entry->definition->body(entry, &context.parameters) == 0) {
        context.succeeded = false;
    }
    if (PacketExists(pipeline)) {
        pipeline->packetState = PacketHeld;
        PacketDestroy(pipeline->packet);
    }
    // Read out first, because clearing the context also sets the flag to false.
    const bool succeeded = context.succeeded;
    context = {};
    return succeeded ? pipeline : nullptr;
}

Pipeline* PipelineExecuting() {
    return context.pipeline;
}

// A pipeline has one packet record, so repeated calls return the same one, with the given node's
// maps.
PipelinePacket* PacketCreate(PipelineNode* node) {
    Pipeline* pipeline = context.pipeline;
    if (pipeline == nullptr || node == nullptr) {
        return nullptr;
    }
    pipeline->packetState = PacketHeld;
    TakeMaps(pipeline->packet, *node);
    return pipeline->packet;
}

// A dispatched packet can be fetched once; a further call gives null until the next dispatch.
PipelinePacket* PacketFetch() {
    Pipeline* pipeline = context.pipeline;
    if (pipeline == nullptr || pipeline->packetState != PacketDispatched) {
        return nullptr;
    }
    pipeline->packetState = PacketHeld;
    return pipeline->packet;
}

PipelineNode* PacketDispatchToOutput(Pipeline* pipeline, PipelineNode* node, std::uint32_t output) {
    if (pipeline == nullptr || node == nullptr || output >= node->outputCount || node->outputs[output] < 0 ||
        static_cast<std::uint32_t>(node->outputs[output]) >= pipeline->nodeCount) {
        return nullptr;
    }
    PipelineNode* target = &pipeline->nodes[node->outputs[output]];
    if (PacketExists(pipeline)) {
        PipelinePacket* packet = pipeline->packet;
        // Mask 0 speaks for the whole packet, mask s + 1 for slot s. Output 2 has bit 4: when mask
        // 0 contains it, the slots are not walked; otherwise each filled slot whose mask lacks it
        // is ended.
        const std::uint32_t bit = 1u << output;
        if ((packet->slotContinueMasks[0] & bit) == 0) {
            Cluster* clusters = packet->Clusters();
            for (std::uint32_t slot = 0; slot < packet->clusterCount; ++slot) {
                if ((packet->slotContinueMasks[slot + 1] & bit) == 0 && clusters[slot].clusterReference != nullptr) {
                    ClusterEnd(&clusters[slot]);
                }
            }
        }
        // Done only now, since the masks tested above belong to the node being left.
        TakeMaps(packet, *target);
        pipeline->packetState = PacketDispatched;
    }
    return target;
}

// The next body runs inside this call, so a chain of nodes nests on the stack. An output that
// leads nowhere is no failure: the packet just ends here.
void PacketDispatchAndRun(PipelineNode* node, const PipelineNodeParameters* parameters, std::uint32_t output) {
    Pipeline* pipeline = context.pipeline;
    if (pipeline == nullptr) {
        return;
    }
    PipelineNode* target = PacketDispatchToOutput(pipeline, node, output);
    // After an earlier failure the body is skipped, but the packet is still destroyed below.
    if (context.succeeded && target != nullptr &&
        (target->definition->body == nullptr || target->definition->body(target, parameters) == 0)) {
        context.succeeded = false;
    }
    if (PacketExists(pipeline)) {
        pipeline->packetState = PacketHeld;
        PacketDestroy(pipeline->packet);
    }
}

// Ends the clusters but keeps the record, which the pipeline uses again at the next PacketCreate.
std::int32_t PacketDestroy(PipelinePacket* packet) {
    if (packet == nullptr) {
        return 0;
    }
    packet->pipeline->packetState = PacketEmptied;
    Cluster* clusters = packet->Clusters();
    for (std::uint32_t slot = 0; slot < packet->clusterCount; ++slot) {
        if (clusters[slot].clusterReference != nullptr) {
            ClusterEnd(&clusters[slot]);
        }
    }
    packet->flags = 0;
    return 0;
}

void PacketTransferToPipeline(Pipeline* pipeline, Pipeline* target) {
    if (pipeline == nullptr || target == nullptr || target == pipeline || target->locked != 0 ||
        target->nodeCount == 0 || !PacketExists(pipeline)) {
        return;
    }
    PipelinePacket* packet = pipeline->packet;
    PipelinePacket* targetPacket = target->packet;
    const PipelineNode& first = target->nodes[0];
    Cluster* clusters = packet->Clusters();
    // Each requirement takes the first source cluster with its definition and some data. Slots are
    // independent on the two sides: a cluster from slot 3 may land in slot 0. Without a match the
    // target's slot stays as it was.
    for (std::uint32_t r = 0; r < target->inputRequirementCount; ++r) {
        const PipelineRequirement& requirement = target->inputRequirements[r];
        for (std::uint32_t slot = 0; slot < packet->clusterCount; ++slot) {
            Cluster& cluster = clusters[slot];
            if (cluster.clusterReference == nullptr || cluster.clusterReference->definition != requirement.cluster ||
                cluster.data == nullptr) {
                continue;
            }
            Cluster& handed = targetPacket->Clusters()[requirement.slot];
            handed = cluster;
            handed.clusterReference = first.slotClusters[requirement.slot];
            // The data now belongs to the target's cluster. Forgetting it here keeps PacketDestroy
            // below from ending it with the source, and keeps this cluster from matching another
            // requirement.
            cluster.data = nullptr;
            cluster.currentData = nullptr;
            cluster.flags = 0;
            break;
        }
    }
    PacketDestroy(packet);
    TakeMaps(targetPacket, first);
    target->packetState = PacketDispatched;
}

std::int32_t PacketTransferAndRun(Pipeline* target) {
    Pipeline* pipeline = context.pipeline;
    if (pipeline == nullptr) {
        return 0;
    }
    const bool runnable = context.succeeded && target != nullptr && target != pipeline && target->locked == 0 &&
                          target->nodeCount != 0 && !PacketExists(target);
    // A refused transfer still uses up the packet, but leaves the success flag alone.
    if (!runnable) {
        if (PacketExists(pipeline)) {
            pipeline->packetState = PacketHeld;
            PacketDestroy(pipeline->packet);
        }
        return 0;
    }
    PacketTransferToPipeline(pipeline, target);
    // The target's bodies reach their packet through the context while they run.
    context.pipeline = target;
    PipelineNode* first = &target->nodes[0];
    // The target runs with the same parameters, and a failure deeper inside it clears the same
    // success flag.
    const bool ran = first->definition->body != nullptr && first->definition->body(first, &context.parameters) != 0;
    if (PacketExists(target)) {
        target->packetState = PacketHeld;
        PacketDestroy(target->packet);
    }
    // Restored before returning, so the calling body finds its own pipeline in the context again.
    context.pipeline = pipeline;
    if (!ran) {
        context.succeeded = false;
    }
    return ran ? 1 : 0;
}

Cluster* PacketGetCluster(PipelinePacket* packet, std::uint32_t index) {
    if (packet == nullptr || packet->inputToSlot == nullptr || index >= packet->inputCount) {
        return nullptr;
    }
    const std::int32_t slot = packet->inputToSlot[index];
    if (slot == kNoSlot) {
        return nullptr;
    }
    Cluster* cluster = &packet->Clusters()[slot];
    // Each call moves the cursor back to the start of the data.
    cluster->currentData = cluster->data;
    return cluster;
}

} // namespace engine
