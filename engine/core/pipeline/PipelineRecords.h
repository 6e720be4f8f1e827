#pragma once

#include <cstdint>

namespace engine {

struct PipelineHeap;
struct PipelineNode;
struct Pipeline;
struct NodeDefinition;
struct DependencyList;

// A kind of data array that flows through pipelines; its identity is the record's address.
struct ClusterDefinition {
    const char* name;
    std::uint32_t defaultStride;
    std::uint32_t defaultAttributes; // the creation attributes of every pipeline cluster made for it
    const char* attributeSet;
};

// What a node needs of a cluster at its input.
enum ClusterRequirement : std::int32_t {
    ClusterNotWanted = 0,
    ClusterRequired = 1,
    ClusterOptional = 2,
};

// What becomes of a cluster on one output of a node.
enum ClusterValidity : std::int32_t {
    ClusterNoChange = 0, // passes through untouched
    ClusterValid = 1,    // the node produces it on this output
    ClusterInvalid = 2,  // it ends here on this output
};

struct ClusterOfInterest {
    const ClusterDefinition* cluster;
    std::uint32_t forcePresent;
    std::uint32_t reserved;
};

struct NodeOutput {
    const char* name;
    const ClusterValidity* validity; // one per cluster of interest
    ClusterValidity otherClusters;
};

// Handed to every node body of one execution.
struct PipelineNodeParameters {
    void* data; // the caller's
    PipelineHeap* heap;
};

using NodeBodyFunction = std::int32_t (*)(PipelineNode* node, const PipelineNodeParameters* parameters);
using NodeDefinitionInitFunction = std::int32_t (*)(NodeDefinition* definition);
using NodeDefinitionTermFunction = void (*)(NodeDefinition* definition);
using PipelineNodeInitFunction = std::int32_t (*)(PipelineNode* node);
using PipelineNodeTermFunction = void (*)(PipelineNode* node);
using PipelineNodeConfigFunction = std::int32_t (*)(PipelineNode* node, Pipeline* pipeline);
using NodeConfigMessageHandler = std::int32_t (*)(PipelineNode* node, std::uint32_t message, std::int32_t intParameter,
                                                  void* pointerParameter);

constexpr std::uint32_t kMaxPipelineNodes = 64;
constexpr std::uint32_t kMaxNodeOutputs = 32;
constexpr std::uint32_t kMaxClustersOfInterest = 32;
constexpr std::uint32_t kMaxPacketSlots = 32; // a node's used slots are one 32-bit mask

// A static record, or an editable copy on the heap.
struct NodeDefinition {
    const char* name;
    NodeBodyFunction body;                     // nonzero for success
    NodeDefinitionInitFunction definitionInit; // when the use count rises from 0
    NodeDefinitionTermFunction definitionTerm; // when it falls to 0
    PipelineNodeInitFunction nodeInit;         // for each node at its pipeline's unlock
    PipelineNodeTermFunction nodeTerm;         // at its pipeline's lock, or when the node goes
    PipelineNodeConfigFunction nodeConfig;     // after all inits of an unlock
    NodeConfigMessageHandler configMessage;
    std::uint32_t clusterCount; // at most 32
    const ClusterOfInterest* clusters;
    const ClusterRequirement* inputRequirements; // one per cluster of interest
    std::uint32_t outputCount;                   // at most 32
    const NodeOutput* outputs;
    std::uint32_t privateDataSize; // reserved for each node at unlock
    std::int32_t editable;         // 1 for a heap copy
    std::int32_t useCount;         // unlocked nodes that use it
};

// Used while a pipeline is unlocked.
struct NodeOrdering {
    std::uint32_t inputCount; // connected outputs of other nodes that lead to it
    std::uint32_t inputsSeen;
    DependencyList* dependencies;
};

// One per distinct cluster definition of an unlocked pipeline.
struct PipelineCluster {
    const ClusterDefinition* definition;
    std::uint32_t creationAttributes;
};

struct PipelineNode {
    NodeDefinition* definition;
    std::uint32_t outputCount;
    std::int32_t* outputs;            // per output the index of the node behind it, or -1
    PipelineCluster** slotClusters;   // per packet slot; null for a slot not live here
    std::uint32_t* slotContinueMasks; // packet slots + 1 entries
    void* privateData;
    std::int32_t* inputToSlot; // per cluster of interest the packet slot, or -1
    NodeOrdering* ordering;
    void* initData; // the caller's, owned by the node
    std::uint32_t initDataSize;
};

// Bits of a cluster's flags.
constexpr std::uint16_t ClusterHasData = 0x1;
constexpr std::uint16_t ClusterExternal = 0x2; // the data is someone else's and never freed by the pipeline
constexpr std::uint16_t ClusterLocked = 0x8;

// One typed data array of a packet.
struct Cluster {
    std::uint16_t flags;
    std::uint16_t stride; // bytes per element
    void* data;
    void* currentData; // a cursor nodes may advance; every lock puts it back to the data
    std::uint32_t allocated;
    std::uint32_t used;
    PipelineCluster* clusterReference; // null while the slot is empty
    std::uint32_t attributes;
};

// The one packet of a pipeline, laid out in its node block, with one cluster per slot behind the record.
struct PipelinePacket {
    std::uint16_t flags;
    std::uint16_t clusterCount;
    Pipeline* pipeline;
    // The maps of the node that holds the packet.
    std::int32_t* inputToSlot;
    std::uint32_t inputCount; // entries of inputToSlot
    std::uint32_t* slotContinueMasks;
    PipelineCluster** slotClusters;

    Cluster* Clusters() { return reinterpret_cast<Cluster*>(this + 1); }
};

enum PacketState : std::int32_t {
    PacketNone = 0,
    PacketEmptied = 1,
    PacketHeld = 2,
    PacketDispatched = 3, // on its way to the node about to run
};

struct PipelineRequirement {
    const ClusterDefinition* cluster;
    ClusterRequirement requirement;
    std::uint32_t slot;
};

struct Pipeline {
    std::int32_t locked; // 1 while editable
    std::uint32_t nodeCount;
    PipelineNode* nodes;
    std::uint32_t packetSlots;
    PacketState packetState;
    PipelinePacket* packet;
    // What the first node needs, ordered by cluster definition.
    std::uint32_t inputRequirementCount;
    PipelineRequirement* inputRequirements;
    // One allocation for the node array and every per-node array.
    void* nodeBlock;
    std::uint32_t nodeBlockSize;
    std::int32_t entryPoint;
    std::uint32_t ownerId; // set by the creator, copied by a clone, otherwise unread
    std::uint32_t ownerData;
};

} // namespace engine
