/*
 * Turns an editable pipeline into its runnable form: the nodes are sorted so that connections lead
 * only to higher indices, the clusters live at each node are worked out, connected uses of one
 * cluster get a common packet slot, and the result is packed into a single block.
 * LockedPipelineUnlock drives this through an Unlocker, whose analysis passes each build on what
 * the earlier ones left in the locked block and in scratch memory. The pipeline then moves to the
 * packed block and Initialise runs the callbacks. The locked block is kept until those succeed, so
 * that a failure there can put it back.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineNode.h"
#include "engine/core/pipeline/PipelineNodeBlock.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <functional>
#include <utility>

namespace engine {
namespace {

constexpr std::int32_t kUnconnected = -1;
constexpr std::int32_t kNoSlot = -1;
// A full 32-bit mask with two uses: the starting value of a node's overall continue mask in Lay,
// and the sign in ColourSlots that none of the 32 packet slots is free.
constexpr std::uint32_t kAllOutputs = 0xFFFFFFFF;
constexpr std::uint32_t kPrivateDataAlignment = 4;

struct SlotGroup;

// A cluster live at a node: it must arrive at the node's input (required or optional), or the node makes it.
struct DependencyEntry {
    // A list holds at most one entry per cluster, because each Add follows a failed Find for the
    // same cluster.
    const ClusterDefinition* cluster;
    ClusterRequirement requirement; // ClusterNotWanted for one the node produces or forces present
    // Starts at the node's input count and falls as nodes in front end the cluster. An entry the
    // node itself produces or forces starts at 1.
    std::int32_t remainingProviders;
    // Null until FormGroups, which uses that to tell entries already joined from a node in front
    // from those that start a new group.
    SlotGroup* group;
    DependencyEntry* nextInGroup;
    std::uint32_t outputMask; // bit i: the cluster continues out of output i
    std::int32_t slot;
    std::uint32_t origin; // the node whose requirement put it here
};

// The entries of the clusters that must share one packet slot: one cluster flowing along connected nodes.
struct SlotGroup {
    // Groups link entries by their address in the scratch pool, so no entry may be moved or
    // removed once groups exist.
    DependencyEntry* first;
    DependencyEntry* last;
    SlotGroup* next; // in the group list
    bool merged;     // into another group, and so out of the list
};

} // namespace

// Stands outside the unnamed namespace because PipelineRecords.h declares it in engine and
// NodeOrdering points to it.
struct DependencyList {
    std::uint32_t count;
    std::uint32_t capacity;
    // Bit s is set once a group that touches this node has taken slot s.
    std::uint32_t usedSlots; // a mask
    DependencyEntry* entries;
};

namespace {

// Carves aligned arrays out of a block; without a block it only measures.
struct Carver {
    std::byte* base;
    std::size_t used;

    // Rounds the offset up before handing out the array: with an alignment of 16 and 20 bytes
    // used, the next array starts at 32. Without a base it returns null but counts the same bytes,
    // so a carving pass must repeat the measuring pass's calls with the same counts in the same
    // order.
    template <typename T>
    T* Take(std::size_t count) {
        constexpr std::size_t alignment = alignof(std::max_align_t);
        used = (used + alignment - 1) & ~(alignment - 1);
        T* taken = base != nullptr ? reinterpret_cast<T*>(base + used) : nullptr;
        used += count * sizeof(T);
        return taken;
    }
};

// Caches the locked block and the node count at construction, so neither may be replaced during
// its life. The lists, entries, groups and distinct clusters all lie in scratch_ and end with the
// object.
class Unlocker {
public:
    explicit Unlocker(Pipeline* pipeline)
        : pipeline_(pipeline), block_(LockedBlock(pipeline)), nodeCount_(pipeline->nodeCount) {}
    // The ordering records belong to the locked block and outlive this object, so their pointers
    // into the scratch memory are cleared before it is freed.
    ~Unlocker() {
        for (std::uint32_t i = 0; i < nodeCount_; ++i) {
            block_->ordering[i].dependencies = nullptr;
        }
        EngineFree(scratch_);
    }

    // 0, or the error code of the first check that fails.
    std::int32_t Analyse() {
        // Each pass runs only when those before it returned 0. The sequence matters: Validate
        // makes it legal to index by target, Order puts targets behind their sources, and the
        // later passes use the lists that PrepareScratch sets up.
        std::int32_t code = Validate();
        code = code != 0 ? code : Order();
        code = code != 0 ? code : PrepareScratch();
        code = code != 0 ? code : PropagateRequirements();
        code = code != 0 ? code : MarkOutputs();
        code = code != 0 ? code : FormGroups();
        return code != 0 ? code : ColourSlots();
    }

    // The packed block, or null when memory runs out.
    void* BuildBlock(std::uint32_t& size) {
        // Lay runs once to learn the size and once to fill. The zeroed memory matters: slots not
        // live at a node keep a null cluster and a continue mask of 0 without being written.
        Carver measure{nullptr, 0};
        Lay(measure);
        auto* memory = static_cast<std::byte*>(EngineCalloc(1, measure.used));
        if (memory == nullptr) {
            return nullptr;
        }
        Carver carve{memory, 0};
        Lay(carve);
        size = static_cast<std::uint32_t>(measure.used);
        return memory;
    }

private:
    const NodeDefinition& Definition(std::uint32_t node) const { return *block_->nodes[node].definition; }
    std::int32_t Target(std::uint32_t node, std::uint32_t output) const { return block_->outputs[node][output]; }
    DependencyList& List(std::uint32_t node) { return lists_[node]; }

    std::int32_t Validate() {
        const std::int32_t entry = pipeline_->entryPoint;
        // The range tests come first, so the definition is read only through a valid index.
        if (entry < 0 || static_cast<std::uint32_t>(entry) >= nodeCount_ ||
            block_->nodes[entry].definition == nullptr) {
            return ErrorBadEntryNode;
        }
        for (std::uint32_t i = 0; i < nodeCount_; ++i) {
            const PipelineNode& node = block_->nodes[i];
            if (node.definition == nullptr) {
                return ErrorMissingArgument;
            }
            // Validity indexes the definition's output records by the node's output number, and an
            // output mask has one bit per output; hence the two limits.
            if (node.outputCount > kMaxNodeOutputs || node.outputCount > node.definition->outputCount) {
                return ErrorTooManyOutputs;
            }
            if (node.definition->clusterCount > kMaxClustersOfInterest) {
                return ErrorTooManyClusters;
            }
            for (std::uint32_t o = 0; o < node.outputCount; ++o) {
                const std::int32_t target = Target(i, o);
                // With 4 nodes the accepted targets are -1 (unconnected) to 3.
                if (target < kUnconnected || target >= static_cast<std::int32_t>(nodeCount_)) {
                    return ErrorUnreachableNode;
                }
            }
        }
        return 0;
    }

    // Exchanges two nodes with their output rows and ordering records, then renames them in every
    // connection, so the graph itself is unchanged. After Swap(1, 3) an output that held 1 holds 3
    // and the reverse.
    void Swap(std::uint32_t a, std::uint32_t b) {
        if (a == b) {
            return;
        }
        std::swap(block_->nodes[a], block_->nodes[b]);
        std::swap(block_->outputs[a], block_->outputs[b]);
        std::swap(block_->ordering[a], block_->ordering[b]);
        // The exchanged node records still point at each other's rows, so each is attached to the
        // row of its new place.
        LockedNodeAttach(block_, a);
        LockedNodeAttach(block_, b);
        const auto from = static_cast<std::int32_t>(a);
        const auto to = static_cast<std::int32_t>(b);
        for (std::uint32_t i = 0; i < nodeCount_; ++i) {
            for (std::uint32_t o = 0; o < block_->nodes[i].outputCount; ++o) {
                std::int32_t& target = block_->outputs[i][o];
                // Both names are replaced in one step; changing a to b first and b to a afterwards
                // would fold the two nodes into one.
                target = target == from ? to : target == to ? from : target;
            }
        }
    }

    // Depth first: a node follows at once when the last of its inputs is seen.
    void Emit(std::uint32_t index) {
        // Places below emitted_ are final. A node is emitted once, when its last input is seen, so
        // `index` is never below `at` and the swap moves only nodes that have no final place yet.
        const std::uint32_t at = emitted_++;
        Swap(index, at);
        for (std::uint32_t o = 0; o < block_->nodes[at].outputCount; ++o) {
            // Read afresh for each output, since a deeper Emit may have renumbered the targets
            // still to come.
            const std::int32_t target = Target(at, o);
            if (target == kUnconnected) {
                continue;
            }
            NodeOrdering& ordering = block_->ordering[target];
            if (++ordering.inputsSeen == ordering.inputCount) {
                Emit(static_cast<std::uint32_t>(target));
            }
        }
    }

    // Sorts the nodes in the locked block itself. With connections 0 to 2 and 2 to 1, old node 2
    // moves to place 1 and old node 1 to place 2. The new order stays even when a later check
    // fails.
    std::int32_t Order() {
        for (std::uint32_t i = 0; i < nodeCount_; ++i) {
            block_->ordering[i] = {};
        }
        for (std::uint32_t i = 0; i < nodeCount_; ++i) {
            for (std::uint32_t o = 0; o < block_->nodes[i].outputCount; ++o) {
                if (Target(i, o) != kUnconnected) {
                    // Counts connections, not nodes: two outputs of one node that lead to the same
                    // target count as 2, and Emit sees both.
                    ++block_->ordering[Target(i, o)].inputCount;
                }
            }
        }
        const auto entry = static_cast<std::uint32_t>(pipeline_->entryPoint);
        for (std::uint32_t i = 0; i < nodeCount_; ++i) {
            // Emit starts at the entry and reaches the others through their inputs, so the entry
            // must have none and every other node at least one.
            if (i == entry && block_->ordering[i].inputCount != 0) {
                return ErrorBadEntryNode;
            }
            if (i != entry && block_->ordering[i].inputCount == 0) {
                return ErrorNodeWithoutInputs;
            }
        }
        Emit(entry);
        // Emit moved the entry to the first place, so this must be set before the check below can
        // return; otherwise the index could name another node.
        pipeline_->entryPoint = 0;
        for (std::uint32_t i = 0; i < nodeCount_; ++i) {
            // A node on a cycle, or behind one, waits for an input that never comes. If the entry
            // leads to 1, and 1 and 2 lead to each other, node 1 has 2 inputs but sees only 1.
            if (block_->ordering[i].inputsSeen != block_->ordering[i].inputCount) {
                return ErrorUnreachableNode;
            }
        }
        return 0;
    }

    // Allocates in two steps. The first holds just enough to find the distinct clusters, whose
    // number becomes capacity_; the second adds the lists and the pools, sized by nodes times
    // capacity_. Two nodes that list A, B and B, C give listed 4, capacity_ 3 and pools of 6.
    std::int32_t PrepareScratch() {
        std::uint32_t listed = 0;
        for (std::uint32_t i = 0; i < nodeCount_; ++i) {
            listed += Definition(i).clusterCount;
        }
        Carver measure{nullptr, 0};
        measure.Take<const ClusterDefinition*>(listed);
        scratch_ = static_cast<std::byte*>(EngineCalloc(1, measure.used));
        if (scratch_ == nullptr) {
            return ErrorOutOfMemory;
        }
        distinct_ = reinterpret_cast<const ClusterDefinition**>(scratch_);
        for (std::uint32_t i = 0; i < nodeCount_; ++i) {
            const NodeDefinition& definition = Definition(i);
            for (std::uint32_t c = 0; c < definition.clusterCount; ++c) {
                const ClusterDefinition* cluster = definition.clusters[c].cluster;
                if (std::find(distinct_, distinct_ + capacity_, cluster) == distinct_ + capacity_) {
                    distinct_[capacity_++] = cluster;
                }
            }
        }
        const std::size_t entries = static_cast<std::size_t>(nodeCount_) * capacity_;
        // Measuring goes on from the distinct array, so the total fits the carving below, which
        // takes the same arrays in the same order.
        measure.Take<DependencyList>(nodeCount_);
        measure.Take<DependencyEntry>(entries);
        // One group per entry is the worst case, so NewGroup needs no bounds check.
        measure.Take<SlotGroup>(entries);
        auto* grown = static_cast<std::byte*>(EngineRealloc(scratch_, measure.used));
        if (grown == nullptr) {
            return ErrorOutOfMemory;
        }
        // Replaced only after success, so that on failure the destructor still has the earlier
        // pointer to free.
        scratch_ = grown;
        // This wipes the clusters gathered above. Only their count is still needed, and
        // ColourSlots fills the array again with the live ones.
        std::memset(scratch_, 0, measure.used);
        Carver carve{scratch_, 0};
        distinct_ = carve.Take<const ClusterDefinition*>(listed);
        lists_ = carve.Take<DependencyList>(nodeCount_);
        DependencyEntry* pool = carve.Take<DependencyEntry>(entries);
        groups_ = carve.Take<SlotGroup>(entries);
        for (std::uint32_t i = 0; i < nodeCount_; ++i) {
            // Node i owns the pool entries from i * capacity_ up to (i + 1) * capacity_;
            // NodeListOf depends on this layout to get from an entry back to its node.
            lists_[i] = {0, capacity_, 0, pool + static_cast<std::size_t>(i) * capacity_};
            block_->ordering[i].dependencies = &lists_[i];
        }
        return 0;
    }

    static DependencyEntry* Find(DependencyList& list, const ClusterDefinition* cluster) {
        for (std::uint32_t e = 0; e < list.count; ++e) {
            if (list.entries[e].cluster == cluster) {
                return &list.entries[e];
            }
        }
        return nullptr;
    }

    // Null when the list is full. Adding leaves the earlier entries in place, so pointers to them
    // stay valid.
    static DependencyEntry* Add(DependencyList& list, const DependencyEntry& entry) {
        if (list.count == list.capacity) {
            return nullptr;
        }
        DependencyEntry& added = list.entries[list.count++];
        added = entry;
        added.slot = kNoSlot;
        return &added;
    }

    // A cluster the definition does not list falls under the output's otherClusters, so every
    // cluster has an answer on every output.
    ClusterValidity Validity(std::uint32_t node, const ClusterDefinition* cluster, std::uint32_t output) const {
        const NodeDefinition& definition = Definition(node);
        const NodeOutput& record = definition.outputs[output];
        const std::int32_t index = NodeDefinitionFindCluster(&definition, cluster);
        return index >= 0 ? record.validity[index] : record.otherClusters;
    }

    // One provider of the cluster at the node gives it up; when none is left the cluster is gone there, and so
    // from every node behind it that would only have passed it on. True when the node's entry went.
    bool Decrement(std::uint32_t node, const ClusterDefinition* cluster) {
        DependencyList& list = List(node);
        DependencyEntry* entry = Find(list, cluster);
        // A missing entry means the cluster is not needed here or has gone already. With two
        // providers the first loss leaves 1 and keeps the entry; the second removes it.
        if (entry == nullptr || --entry->remainingProviders > 0) {
            return false;
        }
        *entry = list.entries[--list.count];
        // Outputs that produce or end the cluster do not depend on its arrival; only the targets
        // it would have passed through to lose a provider. The recursion ends because targets have
        // higher indices.
        for (std::uint32_t o = 0; o < block_->nodes[node].outputCount; ++o) {
            const std::int32_t target = Target(node, o);
            if (target != kUnconnected && Validity(node, cluster, o) == ClusterNoChange) {
                Decrement(static_cast<std::uint32_t>(target), cluster);
            }
        }
        return true;
    }

    // Last node first: what each node's input must carry, from what the nodes behind it need.
    std::int32_t PropagateRequirements() {
        // Targets have higher indices, so going down from the last node means that each target's
        // needs are already gathered when they are read here.
        for (std::uint32_t n = nodeCount_; n-- > 0;) {
            const NodeDefinition& definition = Definition(n);
            for (std::uint32_t c = 0; c < definition.clusterCount; ++c) {
                if (definition.clusters[c].cluster == nullptr) {
                    return ErrorNullCluster;
                }
                // The validity lookup yields one index per cluster, so a cluster listed twice
                // could carry two conflicting answers.
                for (std::uint32_t d = 0; d < c; ++d) {
                    if (definition.clusters[d].cluster == definition.clusters[c].cluster) {
                        return ErrorDuplicateCluster;
                    }
                }
            }
            DependencyList& list = List(n);
            // Every connection into the node counts as a provider until a node in front ends the
            // cluster on it.
            const auto inputs = static_cast<std::int32_t>(block_->ordering[n].inputCount);
            for (std::uint32_t o = 0; o < block_->nodes[n].outputCount; ++o) {
                const std::int32_t target = Target(n, o);
                if (target == kUnconnected) {
                    continue;
                }
                DependencyList& targetList = List(static_cast<std::uint32_t>(target));
                for (std::uint32_t e = 0; e < targetList.count;) {
                    // A copy, because Decrement may overwrite this place in the list while the
                    // values are still in use.
                    const DependencyEntry wanted = targetList.entries[e];
                    bool removed = false;
                    switch (Validity(n, wanted.cluster, o)) {
                        case ClusterNoChange:
                            // The need passes on to this node's own input. Required wins over
                            // optional: when one output's target requires the cluster and
                            // another's merely accepts it, the shared entry is required, whichever
                            // comes first.
                            if (DependencyEntry* own = Find(list, wanted.cluster)) {
                                if (wanted.requirement == ClusterRequired) {
                                    own->requirement = ClusterRequired;
                                    own->origin = wanted.origin;
                                }
                            } else if (Add(list, {wanted.cluster, wanted.requirement, inputs, nullptr, nullptr, 0,
                                                  kNoSlot, wanted.origin}) == nullptr) {
                                return ErrorNoDependencyRoom;
                            }
                            break;
                        case ClusterInvalid:
                            // A required cluster must not end right in front of a node that needs
                            // it; an optional one merely loses this provider.
                            if (wanted.requirement == ClusterRequired) {
                                return ErrorClusterInvalidated;
                            }
                            removed = Decrement(static_cast<std::uint32_t>(target), wanted.cluster);
                            break;
                        // The node produces the cluster on this output, so the need stops here and
                        // does not reach its own input.
                        default:
                            break;
                    }
                    // Decrement fills the gap with the list's last entry, so after a removal the
                    // same index holds an entry not yet visited.
                    e += removed ? 0 : 1;
                }
            }
            // The node's own needs join those of its targets, also for a cluster that it reads at
            // its input and produces anew on an output.
            for (std::uint32_t c = 0; c < definition.clusterCount; ++c) {
                const ClusterRequirement requirement = definition.inputRequirements[c];
                if (requirement != ClusterRequired && requirement != ClusterOptional) {
                    continue;
                }
                if (DependencyEntry* own = Find(list, definition.clusters[c].cluster)) {
                    if (requirement == ClusterRequired) {
                        own->requirement = ClusterRequired;
                        own->origin = n;
                    }
                } else if (Add(list, {definition.clusters[c].cluster, requirement, inputs, nullptr, nullptr, 0, kNoSlot,
                                      n}) == nullptr) {
                    return ErrorNoDependencyRoom;
                }
            }
        }
        return 0;
    }

    // Visits the entries of the nodes behind each connected output of the node, until a visit answers a code.
    template <typename Visit>
    std::int32_t ForEachTargetEntry(std::uint32_t node, Visit visit) {
        // Entries are passed by reference so that a visit can change them. A visit may also add to
        // the node's own list, which is never the one being walked, because connections lead to
        // higher indices.
        for (std::uint32_t o = 0; o < block_->nodes[node].outputCount; ++o) {
            const std::int32_t target = Target(node, o);
            if (target == kUnconnected) {
                continue;
            }
            DependencyList& targetList = List(static_cast<std::uint32_t>(target));
            for (std::uint32_t e = 0; e < targetList.count; ++e) {
                if (const std::int32_t code = visit(o, targetList.entries[e]); code != 0) {
                    return code;
                }
            }
        }
        return 0;
    }

    // First node first: through which outputs each live cluster travels on.
    std::int32_t MarkOutputs() {
        // A node gains the entries it forces or produces only in its own turn, so the target lists
        // read here still hold nothing but clusters that must arrive.
        for (std::uint32_t n = 0; n < nodeCount_; ++n) {
            const NodeDefinition& definition = Definition(n);
            DependencyList& list = List(n);
            for (std::uint32_t c = 0; c < definition.clusterCount; ++c) {
                const ClusterOfInterest& interest = definition.clusters[c];
                // A forced cluster gets an entry, and so a slot, even when no node behind wants
                // it; its output mask then stays 0.
                if (interest.forcePresent != 0 && Find(list, interest.cluster) == nullptr &&
                    Add(list, {interest.cluster, ClusterNotWanted, 1, nullptr, nullptr, 0, kNoSlot, n}) == nullptr) {
                    return ErrorNoDependencyRoom;
                }
            }
            const std::int32_t code = ForEachTargetEntry(n, [&](std::uint32_t o, DependencyEntry& wanted) {
                const ClusterValidity validity = Validity(n, wanted.cluster, o);
                DependencyEntry* own = Find(list, wanted.cluster);
                if (validity == ClusterValid && own == nullptr) {
                    own = Add(list, {wanted.cluster, ClusterNotWanted, 1, nullptr, nullptr, 0, kNoSlot, n});
                    if (own == nullptr) {
                        return ErrorNoDependencyRoom;
                    }
                }
                // An entry can be missing under ClusterNoChange: an optional cluster may have
                // ended before this node while the target still receives it by another path. No
                // output is marked then.
                if (validity != ClusterInvalid && own != nullptr) {
                    own->outputMask |= 1u << o;
                }
                return 0;
            });
            if (code != 0) {
                return code;
            }
        }
        return 0;
    }

    // New groups go to the front of the list, so ColourSlots meets the latest first.
    SlotGroup* NewGroup(DependencyEntry& entry) {
        SlotGroup* group = &groups_[groupCount_++];
        *group = {&entry, &entry, groupList_, false};
        groupList_ = group;
        entry.group = group;
        entry.nextInGroup = nullptr;
        return group;
    }

    static void Join(SlotGroup* group, DependencyEntry& entry) {
        group->last->nextInGroup = &entry;
        group->last = &entry;
        entry.group = group;
        entry.nextInGroup = nullptr;
    }

    // The source group's members follow the target group's, and the source leaves the list.
    static void Merge(SlotGroup* source, SlotGroup* target) {
        for (DependencyEntry* member = source->first; member != nullptr; member = member->nextInGroup) {
            member->group = target;
        }
        target->last->nextInGroup = source->first;
        target->last = source->last;
        // The record stays linked in the group list, and this flag is what makes ColourSlots pass
        // over it.
        source->merged = true;
    }

    // Going first node first, an entry that still has no group when its node is reached is where a
    // flow starts. It opens a group, and the entries it reaches through marked outputs join that
    // group.
    std::int32_t FormGroups() {
        for (std::uint32_t n = 0; n < nodeCount_; ++n) {
            DependencyList& list = List(n);
            for (std::uint32_t e = 0; e < list.count; ++e) {
                if (list.entries[e].group == nullptr) {
                    NewGroup(list.entries[e]);
                }
            }
            ForEachTargetEntry(n, [&](std::uint32_t o, DependencyEntry& wanted) {
                // By now a target may also hold clusters it produces or forces itself. Those start
                // a flow of their own and need not share this node's slot.
                if (wanted.requirement != ClusterRequired && wanted.requirement != ClusterOptional) {
                    return 0;
                }
                DependencyEntry* own = Find(list, wanted.cluster);
                if (own == nullptr || (own->outputMask & (1u << o)) == 0) {
                    return 0;
                }
                if (wanted.group == nullptr) {
                    Join(own->group, wanted);
                } else if (wanted.group != own->group) {
                    // Two flows meet at one input. If nodes 1 and 2 each produce A for node 3, its
                    // entry joins node 1's group first, and node 2's group then merges into that
                    // one, so both write the slot that node 3 reads.
                    Merge(own->group, wanted.group);
                }
                return 0;
            });
        }
        return 0;
    }

    // Each group takes the lowest slot free at every node it touches.
    std::int32_t ColourSlots() {
        std::int32_t highest = kNoSlot;
        // Greedy: slots are given in list order and not revised when a later group is harder to
        // place.
        for (SlotGroup* group = groupList_; group != nullptr; group = group->next) {
            if (group->merged) {
                continue;
            }
            std::uint32_t used = 0;
            for (DependencyEntry* member = group->first; member != nullptr; member = member->nextInGroup) {
                used |= NodeListOf(member).usedSlots;
            }
            // Ruling out a full mask keeps the slot within 0 to 31, and with it the shift below.
            if (used == kAllOutputs) {
                return ErrorNoDependencyRoom;
            }
            // Counts the set bits from bit 0 up to the first clear one: a mask of 0b1011 gives
            // slot 2.
            const auto slot = static_cast<std::int32_t>(std::countr_one(used));
            for (DependencyEntry* member = group->first; member != nullptr; member = member->nextInGroup) {
                member->slot = slot;
                NodeListOf(member).usedSlots |= 1u << slot;
            }
            highest = std::max(highest, slot);
            const ClusterDefinition* cluster = group->first->cluster;
            // One cluster may be live in several separate flows, each with its own group, yet it
            // gets a single pipeline cluster.
            if (std::find(distinct_, distinct_ + distinctLiveCount_, cluster) == distinct_ + distinctLiveCount_) {
                distinct_[distinctLiveCount_++] = cluster;
            }
        }
        // Without any group the highest slot is still -1 and the count becomes 0.
        slotCount_ = static_cast<std::uint32_t>(highest + 1);
        return 0;
    }

    // The list an entry of the pool belongs to.
    DependencyList& NodeListOf(const DependencyEntry* entry) {
        // All lists share one pool, so with capacity_ 3 the entry at offset 7 belongs to node 2.
        const auto offset = static_cast<std::size_t>(entry - lists_[0].entries);
        return lists_[offset / capacity_];
    }

    // Reads pipelineClusters_, so in Lay the cluster records must be filled before the nodes are.
    PipelineCluster* ClusterFor(const ClusterDefinition* definition) {
        for (std::uint32_t i = 0; i < distinctLiveCount_; ++i) {
            if (pipelineClusters_[i].definition == definition) {
                return &pipelineClusters_[i];
            }
        }
        return nullptr;
    }

    // Fills the packed block, or only measures when the carver has no base. Each Take must be
    // reached in both passes with the same count; one made only while filling would run past the
    // measured memory.
    void Lay(Carver& carver) {
        const bool fill = carver.base != nullptr;
        auto* nodes = carver.Take<PipelineNode>(nodeCount_);
        std::size_t outputTotal = 0;
        for (std::uint32_t n = 0; n < nodeCount_; ++n) {
            outputTotal += block_->nodes[n].outputCount;
        }
        auto* outputs = carver.Take<std::int32_t>(outputTotal);
        // The clusters follow the packet record directly, which is where PipelinePacket::Clusters
        // looks for them.
        auto* packet = reinterpret_cast<PipelinePacket*>(
            carver.Take<std::byte>(sizeof(PipelinePacket) + slotCount_ * sizeof(Cluster)));

        PipelineCluster* clusters = carver.Take<PipelineCluster>(distinctLiveCount_);
        if (fill) {
            pipelineClusters_ = clusters;
            for (std::uint32_t i = 0; i < distinctLiveCount_; ++i) {
                clusters[i] = {distinct_[i], distinct_[i]->defaultAttributes};
            }
        }

        std::int32_t* nextOutputs = outputs;
        for (std::uint32_t n = 0; n < nodeCount_; ++n) {
            const PipelineNode& locked = block_->nodes[n];
            const NodeDefinition& definition = *locked.definition;
            auto* slotClusters = carver.Take<PipelineCluster*>(slotCount_);
            auto* masks = carver.Take<std::uint32_t>(slotCount_ + 1);
            auto* inputToSlot = carver.Take<std::int32_t>(definition.clusterCount);
            // Rounds up to a multiple of 4, so 10 bytes reserve 12. A size of 0 leaves the pointer
            // null.
            const std::uint32_t privateBytes =
                (definition.privateDataSize + kPrivateDataAlignment - 1) & ~(kPrivateDataAlignment - 1);
            std::byte* privateData = privateBytes != 0 ? carver.Take<std::byte>(privateBytes) : nullptr;
            if (!fill) {
                continue;
            }
            PipelineNode& node = nodes[n];
            // Both blocks hold the same initData pointer until one of them is freed, and freeing a
            // block does not free that data. The ordering pointer is null because those records
            // serve only the analysis.
            node = {locked.definition, locked.outputCount, nextOutputs, slotClusters,    masks,
                    privateData,       inputToSlot,        nullptr,     locked.initData, locked.initDataSize};
            // The locked rows are all 32 wide; here they lie end to end, so nodes with 2 and 1
            // outputs use places 0 to 2.
            std::memcpy(nextOutputs, locked.outputs, locked.outputCount * sizeof(std::int32_t));
            nextOutputs += locked.outputCount;
            const DependencyList& list = List(n);
            masks[0] = kAllOutputs;
            for (std::uint32_t e = 0; e < list.count; ++e) {
                const DependencyEntry& entry = list.entries[e];
                slotClusters[entry.slot] = ClusterFor(entry.cluster);
                masks[entry.slot + 1] = entry.outputMask;
                // Entry 0 keeps the outputs through which every live cluster continues. With masks
                // 0b11 for slot 0 and 0b01 for slot 1 the node's array is 0b01, 0b11, 0b01; with
                // nothing live, entry 0 stays all ones.
                masks[0] &= entry.outputMask;
            }
            for (std::uint32_t c = 0; c < definition.clusterCount; ++c) {
                // At most one slot can match, since a node has one entry per cluster. A listed
                // cluster that is not live here keeps -1.
                inputToSlot[c] = kNoSlot;
                for (std::uint32_t s = 0; s < slotCount_ && inputToSlot[c] == kNoSlot; ++s) {
                    if (slotClusters[s] != nullptr && slotClusters[s]->definition == definition.clusters[c].cluster) {
                        inputToSlot[c] = static_cast<std::int32_t>(s);
                    }
                }
            }
        }

        // Node 0 is the entry, so what must arrive there is what the whole pipeline needs as
        // input. Clusters it produces or forces itself are left out.
        const DependencyList& first = List(0);
        std::uint32_t requirementCount = 0;
        for (std::uint32_t e = 0; e < first.count; ++e) {
            const ClusterRequirement requirement = first.entries[e].requirement;
            requirementCount += requirement == ClusterRequired || requirement == ClusterOptional ? 1 : 0;
        }
        auto* requirements = carver.Take<PipelineRequirement>(requirementCount);
        if (!fill) {
            return;
        }
        std::uint32_t r = 0;
        for (std::uint32_t e = 0; e < first.count; ++e) {
            const DependencyEntry& entry = first.entries[e];
            if (entry.requirement == ClusterRequired || entry.requirement == ClusterOptional) {
                requirements[r++] = {entry.cluster, entry.requirement, static_cast<std::uint32_t>(entry.slot)};
            }
        }
        // std::less gives a total order even for pointers to unrelated objects, which a plain <
        // does not promise.
        std::sort(requirements, requirements + r, [](const PipelineRequirement& a, const PipelineRequirement& b) {
            return std::less<const ClusterDefinition*>()(a.cluster, b.cluster);
        });
        packet->clusterCount = static_cast<std::uint16_t>(slotCount_);
        packet->pipeline = pipeline_;
        result_ = {nodes, packet, requirements, r};
    }

public:
    // These point into the packed block, not into the scratch memory, so they stay usable after
    // the Unlocker is gone.
    struct Layout {
        PipelineNode* nodes;
        PipelinePacket* packet;
        PipelineRequirement* requirements;
        std::uint32_t requirementCount;
    };
    const Layout& Result() const { return result_; }

private:
    Pipeline* pipeline_;
    LockedNodeBlock* block_;
    std::uint32_t nodeCount_;
    std::uint32_t emitted_ = 0;
    std::uint32_t capacity_ = 0;
    std::byte* scratch_ = nullptr;
    DependencyList* lists_ = nullptr;
    SlotGroup* groups_ = nullptr;
    std::uint32_t groupCount_ = 0;
    SlotGroup* groupList_ = nullptr;
    std::uint32_t slotCount_ = 0;
    // Every cluster definition the nodes list, then, once coloured, those live at some node: one each.
    const ClusterDefinition** distinct_ = nullptr;
    std::uint32_t distinctLiveCount_ = 0;
    PipelineCluster* pipelineClusters_ = nullptr;
    Layout result_{};
};

// Every node from `from` to the last gives up what its initialisation took.
void Uninitialise(Pipeline* pipeline, std::uint32_t from) {
    // nodeTerm runs before the definition's use ends, so the definition is still initialised while
    // its node cleans up. The packed block must still exist, as the nodes lie in it.
    for (std::uint32_t n = from; n < pipeline->nodeCount; ++n) {
        PipelineNode& node = pipeline->nodes[n];
        if (node.definition->nodeTerm != nullptr) {
            node.definition->nodeTerm(&node);
        }
        NodeDefinitionRelease(node.definition);
    }
}

// Last node first, as the unlock runs them.
bool Initialise(Pipeline* pipeline) {
    for (std::uint32_t n = pipeline->nodeCount; n-- > 0;) {
        PipelineNode& node = pipeline->nodes[n];
        NodeDefinition* definition = node.definition;
        bool definitionReady = true;
        // Only the first use runs the definition's init; further nodes that share the definition
        // just raise the count.
        if (definition->useCount++ == 0 && definition->definitionInit != nullptr) {
            definitionReady = definition->definitionInit(definition) != 0;
        }
        if (definitionReady && (definition->nodeInit == nullptr || definition->nodeInit(&node) != 0)) {
            continue;
        }
        // A definition whose own initialisation failed has nothing for its term to undo.
        if (--definition->useCount == 0 && definitionReady && definition->definitionTerm != nullptr) {
            definition->definitionTerm(definition);
        }
        // The failing node gets no nodeTerm. With four nodes and a failure at node 1, nodes 2 and
        // 3 are undone and node 0 was never started.
        Uninitialise(pipeline, n + 1);
        return false;
    }
    // Every node is initialised by now, so a failed config undoes them all, including those not
    // yet configured.
    for (std::uint32_t n = pipeline->nodeCount; n-- > 0;) {
        PipelineNode& node = pipeline->nodes[n];
        if (node.definition->nodeConfig != nullptr && node.definition->nodeConfig(&node, pipeline) == 0) {
            Uninitialise(pipeline, 0);
            return false;
        }
    }
    return true;
}

} // namespace

// Returns the same pipeline, or null with it still locked. Success frees the locked block, so node
// pointers taken before no longer hold. Node indices may change too, even on failure, because the
// sort works in place.
Pipeline* LockedPipelineUnlock(Pipeline* pipeline) {
    if (!CheckLocked(pipeline)) {
        return nullptr;
    }
    // An empty pipeline has no valid entry and would fail the checks, so it is unlocked directly
    // and keeps the block it has.
    if (pipeline->nodeCount == 0) {
        pipeline->locked = 0;
        return pipeline;
    }
    std::uint32_t size = 0;
    void* packed = nullptr;
    Unlocker::Layout layout{};
    {
        // The working records go before the pipeline moves to the packed block.
        Unlocker unlocker(pipeline);
        if (const std::int32_t code = unlocker.Analyse(); code != 0) {
            RaiseCoreError(code);
            return nullptr;
        }
        packed = unlocker.BuildBlock(size);
        if (packed == nullptr) {
            return nullptr;
        }
        layout = unlocker.Result();
    }
    void* lockedBlock = pipeline->nodeBlock;
    // The packed block goes in before Initialise because the callbacks are given its nodes, and
    // the config functions the pipeline itself. The locked flag still reads 1 while they run.
    pipeline->nodeBlock = packed;
    pipeline->nodeBlockSize = size;
    pipeline->nodes = layout.nodes;
    pipeline->packet = layout.packet;
    pipeline->packetSlots = layout.packet->clusterCount;
    pipeline->packetState = PacketNone;
    pipeline->inputRequirements = layout.requirements;
    pipeline->inputRequirementCount = layout.requirementCount;
    if (!Initialise(pipeline)) {
        // Back to the locked block, which still holds every node and connection in its fixed slots.
        pipeline->nodeBlock = lockedBlock;
        pipeline->nodeBlockSize = sizeof(LockedNodeBlock);
        pipeline->nodes = static_cast<LockedNodeBlock*>(lockedBlock)->nodes;
        // The packet and the requirements lie in the packed block, so these pointers are cleared
        // before it is freed.
        pipeline->packet = nullptr;
        pipeline->packetSlots = 0;
        pipeline->inputRequirements = nullptr;
        pipeline->inputRequirementCount = 0;
        EngineFree(packed);
        return nullptr;
    }
    pipeline->locked = 0;
    EngineFree(lockedBlock);
    return pipeline;
}

} // namespace engine
