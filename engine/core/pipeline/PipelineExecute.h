#pragma once

#include "engine/core/pipeline/PipelineRecords.h"

#include <cstdint>

namespace engine {

// Runs an unlocked pipeline on the caller's data: the entry node's body starts, and each body calls the next.
// With `resetHeap` the heap is emptied first (every earlier result then invalid). Null when a body failed, for a
// null, locked or empty pipeline, and while another execution runs.
Pipeline* PipelineExecute(Pipeline* pipeline, void* data, std::int32_t resetHeap);
// The pipeline being executed, or null.
Pipeline* PipelineExecuting();

// The packet of the executing pipeline, made by the node that starts the data flow.
PipelinePacket* PacketCreate(PipelineNode* node);
// The packet sent to the node about to run, which now holds it; null when none was sent.
PipelinePacket* PacketFetch();
// Sends the packet on through the node's output; the clusters that do not continue that way end (their data freed
// unless external). The node behind the output, or null when it is unconnected.
PipelineNode* PacketDispatchToOutput(Pipeline* pipeline, PipelineNode* node, std::uint32_t output);
// Sends the packet on and, while no body has failed, runs the node behind the output; the packet ends afterwards
// unless the bodies ended it.
void PacketDispatchAndRun(PipelineNode* node, const PipelineNodeParameters* parameters, std::uint32_t output);
// Ends the packet: every cluster in use ends. Always 0.
std::int32_t PacketDestroy(PipelinePacket* packet);
// Hands the clusters the target needs at its input over to the target's packet, which is then on its way to the
// target's first node; the current packet ends.
void PacketTransferToPipeline(Pipeline* pipeline, Pipeline* target);
// Hands the executing pipeline's packet over to the target and runs the target's first node on it, inside this
// execution: a failing target fails the execution. Once a body has failed, the packet only ends. 1 when the
// target ran and succeeded.
std::int32_t PacketTransferAndRun(Pipeline* target);
// The cluster of the holder's cluster of interest `index`, its cursor at its data; null when the holder has no
// slot for it.
Cluster* PacketGetCluster(PipelinePacket* packet, std::uint32_t index);

} // namespace engine
