/*
 * Builds small pipelines from test nodes and edges and checks what unlocking makes of them. An
 * edge reads {source node, its output, target node}, with node numbers taken from the list handed
 * to the builder. LockedPipelineUnlock either returns the pipeline, with nodes reordered and
 * clusters given slots, or returns null, leaves the pipeline locked and sets an error that
 * PendingError reports. The tests go from node order through cluster requirements and slot sharing
 * to random graphs, and end with the callbacks that unlocking and locking run.
 */
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineNode.h"
#include "tests/engine/core/pipeline/support/TestNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace enginetest {
namespace {

using namespace engine;

class PipelineUnlockTest : public PipelineTest {
protected:
    NodeDefinition* a_ = Node("A", {}, PassOutputs(2));
    NodeDefinition* b_ = Node("B", {}, PassOutputs(2));
    NodeDefinition* c_ = Node("C", {}, PassOutputs(1));
    NodeDefinition* d_ = Node("D", {}, PassOutputs(1));
    TestClusters clusters_;
};

// Each row gives a node list, its edges and the entry index, then the expected error and, on
// success, the new node order and the renumbered outputs. An output that leads nowhere shows as
// -1.
TEST_F(PipelineUnlockTest, NodesAreOrderedDepthFirstFromTheEntryOrRefusedWithTheirCode) {
    struct Case {
        const char* what;
        std::vector<NodeDefinition*> nodes;
        std::vector<Edge> edges;
        std::int32_t entry;
        std::int32_t code;
        std::vector<std::string> order;
        std::vector<std::vector<std::int32_t>> connections;
    };
    NodeDefinition* a = a_;
    NodeDefinition* b = b_;
    NodeDefinition* c = c_;
    NodeDefinition* d = d_;
    // In the chain the list is C, B, A, so entry 2 is A, and A feeds B at index 1, which feeds C
    // at index 0. After sorting the order is A, B, C and the connections are renumbered: A leads
    // to 1, B to 2, C nowhere. In the diamond A's output 0 leads to C and output 1 to B, so C
    // comes before B, and D waits for both. In the cycle B also waits for C, which can only come
    // after B, so neither is placed.
    const Case cases[] = {
        {"chain", {c, b, a}, {{2, 0, 1}, {1, 0, 0}}, 2, ErrorNone, {"A", "B", "C"}, {{1, -1}, {2, -1}, {-1}}},
        {"chain entered in the middle", {c, b, a}, {{2, 0, 1}, {1, 0, 0}}, 1, ErrorBadEntryNode, {}, {}},
        {"second source", {a, b, c, d}, {{0, 0, 1}, {1, 0, 2}, {3, 0, 2}}, 0, ErrorNodeWithoutInputs, {}, {}},
        {"diamond",
         {d, c, b, a},
         {{3, 0, 1}, {3, 1, 2}, {1, 0, 0}, {2, 0, 0}},
         3,
         ErrorNone,
         {"A", "C", "B", "D"},
         {{1, 2}, {3}, {3, -1}, {-1}}},
        {"cycle behind the entry", {a, b, c}, {{0, 0, 1}, {1, 0, 2}, {2, 0, 1}}, 0, ErrorUnreachableNode, {}, {}},
    };
    for (const Case& c : cases) {
        Pipeline* pipeline = BuildLocked(c.nodes, c.edges, c.entry);
        const bool unlocked = LockedPipelineUnlock(pipeline) != nullptr;
        EXPECT_EQ(PendingError(), c.code) << c.what;
        EXPECT_EQ(unlocked, c.code == ErrorNone) << c.what;
        // A refused unlock has to leave the pipeline locked, since it is the locked form that can
        // be edited and tried again.
        EXPECT_EQ(pipeline->locked, unlocked ? 0 : 1) << c.what;
        if (unlocked) {
            EXPECT_EQ(Names(pipeline), c.order) << c.what;
            EXPECT_EQ(Connections(pipeline), c.connections) << c.what;
            // The entry is sorted to the front, so its index becomes 0 whatever it was before; in
            // the chain it was 2.
            EXPECT_EQ(pipeline->entryPoint, 0) << c.what;
        }
    }
}

// D is fed by B and by C. A walk that placed D when it first met it, behind B, would give A, B, D,
// C and put a node ahead of one of its own sources.
TEST_F(PipelineUnlockTest, ADiamondJoinFollowsBothOfItsInputs) {
    // The join comes only once its second input is seen, whichever way the branches were listed.
    Pipeline* pipeline = Build({a_, b_, c_, d_}, {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {2, 0, 3}});
    EXPECT_EQ(Names(pipeline), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(PipelineUnlockTest, BadEntriesAndConnectionsNeverReachBeyondTheNodes) {
    // The one pipeline serves for every try below, which works because each refusal leaves it
    // locked and otherwise usable.
    Pipeline* pipeline = BuildLocked({a_, b_}, {{0, 0, 1}});
    // With two nodes the valid entries are 0 and 1. The values cover a negative index, the first
    // one past the end, and larger ones that would read far outside the node array if used
    // unchecked.
    for (std::int32_t entry : {-1, 2, 64, 1 << 30}) {
        pipeline->entryPoint = entry;
        EXPECT_EQ(LockedPipelineUnlock(pipeline), nullptr) << entry;
        EXPECT_EQ(PendingError(), ErrorBadEntryNode) << entry;
    }
    pipeline->entryPoint = 0;
    // A's output 0 leads to B, so output 1 is free to be spoiled. Only -1 means unconnected: -2
    // must be refused like an index past the end, not taken for an empty output.
    for (std::int32_t target : {2, 31, -2, 1 << 30}) {
        pipeline->nodes[0].outputs[1] = target;
        EXPECT_EQ(LockedPipelineUnlock(pipeline), nullptr) << target;
        EXPECT_EQ(PendingError(), ErrorUnreachableNode) << target;
    }
    // With the free output back at -1 the same pipeline unlocks, which shows that none of the
    // eight refusals left a lasting mark on it.
    pipeline->nodes[0].outputs[1] = -1;
    EXPECT_EQ(LockedPipelineUnlock(pipeline), pipeline);
}

// The producer lists x and its single output declares x invalid, so x cannot reach the consumer.
// Whether that is an error depends on how the consumer asks for it; the last two rows are refused
// for the consumer's own list instead.
TEST_F(PipelineUnlockTest, ClusterRequirementsAreCheckedAlongTheGraph) {
    const ClusterDefinition* x = &clusters_.a;
    struct Case {
        const char* what;
        std::vector<TestNode::Interest> consumer;
        std::vector<TestNode::Interest> producer;
        std::int32_t code;
    };
    const Case cases[] = {
        {"required but declared invalid upstream", {{x, ClusterRequired}}, {{x}}, ErrorClusterInvalidated},
        {"optional and declared invalid upstream", {{x, ClusterOptional}}, {{x}}, ErrorNone},
        {"listed twice", {{x, ClusterOptional}, {x, ClusterOptional}}, {{x}}, ErrorDuplicateCluster},
        {"without a definition", {{nullptr, ClusterOptional}}, {{x}}, ErrorNullCluster},
    };
    for (const Case& c : cases) {
        // An output's validity values stand in the same order as the node's interests, so the one
        // ClusterInvalid here applies to x.
        NodeDefinition* producer = Node("Producer", c.producer, {{"Out", {ClusterInvalid}}});
        NodeDefinition* consumer = Node("Consumer", c.consumer, {});
        Pipeline* pipeline = BuildLocked({producer, consumer}, {{0, 0, 1}});
        const bool unlocked = LockedPipelineUnlock(pipeline) != nullptr;
        EXPECT_EQ(PendingError(), c.code) << c.what;
        EXPECT_EQ(unlocked, c.code == ErrorNone) << c.what;
        if (unlocked) {
            // Absent at the consumer: no slot, no pipeline cluster.
            EXPECT_EQ(pipeline->nodes[1].inputToSlot[0], -1) << c.what;
            EXPECT_EQ(PipelineNodeGetPipelineCluster(&pipeline->nodes[1], 0), nullptr) << c.what;
        }
        PipelineDestroy(pipeline);
        // This drops the last entry, so the pipeline destroyed has to be the one built last;
        // otherwise a pointer to a destroyed pipeline would stay in the list.
        pipelines_.pop_back();
    }
}

// Walks three clusters through a chain of four nodes. At P and Q the live ones are a and c, at R
// and S they are b and c, so two slots are enough although there are three clusters. Slots are
// compared with each other and not with fixed numbers, except for their count.
TEST_F(PipelineUnlockTest, ClustersNeverLiveAtOneNodeShareASlotAndAClusterKeepsItsSlotThroughout) {
    const ClusterDefinition* a = &clusters_.a;
    const ClusterDefinition* b = &clusters_.b;
    const ClusterDefinition* c = &clusters_.c;
    // P makes a and c; Q uses up a; R makes b; S needs b and c.
    NodeDefinition* p = Node("P", {{a}, {c}}, {{"Out", {ClusterValid, ClusterValid}}});
    NodeDefinition* q = Node("Q", {{a, ClusterRequired}}, {{"Out", {ClusterInvalid}}});
    NodeDefinition* r = Node("R", {{b}}, {{"Out", {ClusterValid}}});
    NodeDefinition* s = Node("S", {{b, ClusterRequired}, {c, ClusterRequired}}, {});
    Pipeline* pipeline = Build({p, q, r, s}, {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}});
    ASSERT_EQ(pipeline->packetSlots, 2u);
    // Interests are numbered in the order the node lists them, so slotOf(0, 1) is P's second
    // interest, c.
    auto slotOf = [&](std::uint32_t node, std::uint32_t interest) {
        return pipeline->nodes[node].inputToSlot[interest];
    };
    const std::int32_t cSlot = slotOf(0, 1);
    const std::int32_t aSlot = slotOf(0, 0);
    EXPECT_NE(aSlot, cSlot);
    EXPECT_EQ(slotOf(1, 0), aSlot);
    EXPECT_EQ(slotOf(2, 0), aSlot) << "b takes the slot a left";
    EXPECT_EQ(slotOf(3, 0), aSlot);
    EXPECT_EQ(slotOf(3, 1), cSlot);
    // Q and R do not list c, yet it has to stay in its slot there, or S would look for it in the
    // wrong place.
    for (std::uint32_t node = 0; node < 4; ++node) {
        const PipelineCluster* cluster = pipeline->nodes[node].slotClusters[cSlot];
        ASSERT_NE(cluster, nullptr) << node;
        EXPECT_EQ(cluster->definition, c) << node;
    }
    // One pipeline cluster per definition, with the definition's default attributes.
    EXPECT_EQ(PipelineClusterGetCreationAttributes(PipelineNodeGetPipelineCluster(&pipeline->nodes[3], 0)), 7);
    EXPECT_EQ(PipelineNodeGetPipelineCluster(&pipeline->nodes[3], 1), pipeline->nodes[0].slotClusters[cSlot]);

    // Continue masks: at P everything goes on through output 0; at Q only c does.
    EXPECT_EQ(pipeline->nodes[0].slotContinueMasks[0] & 1u, 1u);
    EXPECT_EQ(pipeline->nodes[1].slotContinueMasks[0] & 1u, 0u);
    EXPECT_EQ(pipeline->nodes[1].slotContinueMasks[cSlot + 1], 1u);
    EXPECT_EQ(pipeline->nodes[1].slotContinueMasks[aSlot + 1], 0u);
    // The last node has no outputs.
    EXPECT_EQ(pipeline->nodes[3].slotContinueMasks[0], 0u);

    // P needs nothing at its input.
    EXPECT_EQ(pipeline->inputRequirementCount, 0u);
}

// The input requirements come out sorted by the address of the cluster definition, not in the
// order the node lists them. The first node lists the higher address first, so an unsorted result
// would fail.
TEST_F(PipelineUnlockTest, ThePipelineInputIsWhatTheFirstNodeNeedsInDefinitionOrder) {
    // The two addresses are compared here so that the expected order does not depend on how the
    // clusters are laid out.
    const ClusterDefinition* low = &clusters_.a < &clusters_.d ? &clusters_.a : &clusters_.d;
    const ClusterDefinition* high = low == &clusters_.a ? &clusters_.d : &clusters_.a;
    NodeDefinition* first = Node("First", {{high, ClusterOptional}, {low, ClusterRequired}}, PassOutputs(1));
    NodeDefinition* last = Node("Last", {{high, ClusterRequired}}, {});
    Pipeline* pipeline = Build({first, last}, {{0, 0, 1}});
    ASSERT_EQ(pipeline->inputRequirementCount, 2u);
    EXPECT_EQ(pipeline->inputRequirements[0].cluster, low);
    EXPECT_EQ(pipeline->inputRequirements[0].requirement, ClusterRequired);
    EXPECT_EQ(pipeline->inputRequirements[1].cluster, high);
    // First only asks for this cluster as optional, but it passes through to Last, which requires
    // it, so the whole pipeline's input has to require it.
    EXPECT_EQ(pipeline->inputRequirements[1].requirement, ClusterRequired) << "required further on";
    // The slot named at the pipeline's input must be the one the later node reads, since a cluster
    // keeps its slot on the way.
    EXPECT_EQ(static_cast<std::int32_t>(pipeline->inputRequirements[1].slot), pipeline->nodes[1].inputToSlot[0]);
}

TEST_F(PipelineUnlockTest, MoreClustersAliveAtOnceThanSlotsAreRefused) {
    // The vector gets its full size at once and must not grow: the interests below keep pointers
    // to its elements.
    std::vector<ClusterDefinition> many(33, ClusterDefinition{"Many.csl", 0, 0, nullptr});
    std::vector<TestNode::Interest> made;
    std::vector<TestNode::Interest> needed;
    for (std::size_t i = 0; i < 32; ++i) {
        made.push_back({&many[i]});
        needed.push_back({&many[i], ClusterRequired});
    }
    NodeDefinition* maker = Node("Maker", made, {{"Out", std::vector<ClusterValidity>(32, ClusterValid)}});
    NodeDefinition* user = Node("User", needed, {});
    // 32 clusters at once fit.
    Build({maker, user}, {{0, 0, 1}});
    // A 33rd made where the 32 pass does not: one user takes the first, another the 32 others.
    NodeDefinition* passer = Node("Passer", {{&many[32]}}, {{"Out0", {ClusterValid}}, {"Out1", {ClusterValid}}});
    needed.push_back({&many[32], ClusterRequired});
    // Leaving out the first entry gives 32 clusters: 31 from Maker and the 33rd from Passer.
    // Neither user alone needs more than 32, but behind Passer the needs of both add up to 33,
    // which is what has to be refused.
    NodeDefinition* greedy = Node("Greedy", {needed.begin() + 1, needed.end()}, {});
    NodeDefinition* first = Node("First", {{&many[0], ClusterRequired}}, {});
    Pipeline* pipeline = BuildLocked({maker, passer, greedy, first}, {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}});
    EXPECT_EQ(LockedPipelineUnlock(pipeline), nullptr);
    EXPECT_EQ(PendingError(), ErrorNoDependencyRoom);
}

// Random graphs of nodes with random clusters: wherever a node makes a cluster for the node behind one of its
// outputs, or hands on one that reached it, both hold it in the same slot and it continues through that output.
TEST_F(PipelineUnlockTest, EveryClusterKeepsItsSlotAlongEachConnectionInRandomGraphs) {
    // A fixed seed, used through plain remainders instead of library distributions, gives the same
    // graphs on each run and with each standard library.
    std::mt19937 random(1944);
    const ClusterDefinition* kinds[] = {&clusters_.a, &clusters_.b, &clusters_.c, &clusters_.d};
    int unlocked = 0;
    for (int round = 0; round < 200; ++round) {
        const std::uint32_t count = 2 + random() % 10;
        std::vector<NodeDefinition*> nodes;
        std::vector<Edge> edges;
        for (std::uint32_t n = 0; n < count; ++n) {
            std::vector<TestNode::Interest> interests;
            for (const ClusterDefinition* kind : kinds) {
                if (random() % 2 == 0) {
                    interests.push_back({kind, static_cast<ClusterRequirement>(random() % 3), random() % 8 == 0});
                }
            }
            // The last node gets no outputs, the others one to three. The search for a free output
            // further down depends on each earlier node having at least one.
            std::vector<TestNode::Output> outputs(n + 1 < count ? 1 + random() % 3 : 0);
            for (std::size_t o = 0; o < outputs.size(); ++o) {
                outputs[o].name = "Out" + std::to_string(o);
                outputs[o].others = static_cast<ClusterValidity>(random() % 2);
                for (std::size_t i = 0; i < interests.size(); ++i) {
                    outputs[o].validity.push_back(static_cast<ClusterValidity>(random() % 3));
                }
            }
            nodes.push_back(Node("N" + std::to_string(n), interests, outputs));
        }
        // Every node but the first is fed by an earlier one; further outputs lead forward at random.
        std::vector<std::vector<bool>> used(count, std::vector<bool>(3, false));
        // Starts at a random earlier node and steps round until one has a free output. This ends:
        // the n earlier nodes have at least n outputs between them, and only n - 1 are taken when
        // node n is attached.
        for (std::uint32_t n = 1; n < count; ++n) {
            std::uint32_t from = random() % n;
            while (std::find(used[from].begin(), used[from].begin() + nodes[from]->outputCount, false) ==
                   used[from].begin() + nodes[from]->outputCount) {
                from = (from + 1) % n;
            }
            // Outputs are taken from the lowest up and the loop above found one free within
            // outputCount, so the first free entry is a real output although the search covers all
            // three.
            const auto free =
                static_cast<std::uint32_t>(std::find(used[from].begin(), used[from].end(), false) - used[from].begin());
            used[from][free] = true;
            edges.push_back({from, free, n});
        }
        // The outputs still free are joined about half the time, and only to later nodes, so no
        // cycle can arise. With count 5 and n 2 the target is 3 + (0 or 1). Stopping before the
        // last node keeps the divisor at 1 or more.
        for (std::uint32_t n = 0; n + 1 < count; ++n) {
            for (std::uint32_t o = 0; o < nodes[n]->outputCount; ++o) {
                if (!used[n][o] && random() % 2 == 0) {
                    edges.push_back({n, o, n + 1 + static_cast<std::uint32_t>(random() % (count - n - 1))});
                }
            }
        }
        Pipeline* pipeline = BuildLocked(nodes, edges);
        if (LockedPipelineUnlock(pipeline) == nullptr) {
            // These graphs have no cycles, each node can be reached, no node lists a cluster
            // twice, and four kinds cannot run out of slots. A required cluster that was declared
            // invalid upstream is the one refusal left.
            EXPECT_EQ(PendingError(), ErrorClusterInvalidated) << round;
            continue;
        }
        ++unlocked;
        for (std::uint32_t n = 0; n < pipeline->nodeCount; ++n) {
            const PipelineNode& node = pipeline->nodes[n];
            for (std::uint32_t o = 0; o < node.outputCount; ++o) {
                if (node.outputs[o] < 0) {
                    continue;
                }
                const PipelineNode& target = pipeline->nodes[node.outputs[o]];
                ASSERT_GT(node.outputs[o], static_cast<std::int32_t>(n)) << "ordered: " << round;
                for (std::uint32_t c = 0; c < target.definition->clusterCount; ++c) {
                    const ClusterDefinition* cluster = target.definition->clusters[c].cluster;
                    const std::int32_t slot = target.inputToSlot[c];
                    // The node's own list decides first: if it names the cluster, its validity at
                    // this output counts, otherwise the output's value for all other clusters
                    // does.
                    const std::int32_t own = NodeDefinitionFindCluster(node.definition, cluster);
                    const ClusterValidity validity = own >= 0 ? node.definition->outputs[o].validity[own]
                                                              : node.definition->outputs[o].otherClusters;
                    // Nothing is promised for a cluster that has no slot at the target, that this
                    // output ends, or that the target does not ask for.
                    if (slot < 0 || validity == ClusterInvalid || target.definition->inputRequirements[c] == 0) {
                        continue;
                    }
                    ASSERT_LT(static_cast<std::uint32_t>(slot), pipeline->packetSlots) << round;
                    // A cluster passed on unchanged is there only when it reached the node itself.
                    std::int32_t held = -1;
                    for (std::uint32_t k = 0; k < pipeline->packetSlots && held < 0; ++k) {
                        if (node.slotClusters[k] != nullptr && node.slotClusters[k]->definition == cluster) {
                            held = static_cast<std::int32_t>(k);
                        }
                    }
                    if (held < 0 && validity == ClusterNoChange) {
                        continue;
                    }
                    // When the output declares the cluster valid, the node has to hold it, so a
                    // search that found nothing leaves -1 and fails here, as slot is 0 or more.
                    ASSERT_EQ(held, slot) << round;
                    EXPECT_NE(node.slotContinueMasks[slot + 1] & (1u << o), 0u) << round;
                }
            }
        }
    }
    // Refused rounds skip all the checks, so a minimum of unlocked graphs keeps the test from
    // passing without having compared anything.
    EXPECT_GT(unlocked, 50);
}

// Counts of the callbacks of the definitions below.
struct CallbackCounts {
    int definitionInits = 0;
    int definitionTerms = 0;
    int nodeInits = 0;
    int nodeTerms = 0;
    int configs = 0;
    std::string failing; // the definition whose node init fails
};

// The callbacks below are lambdas without captures and reach their counters through this shared
// object. Each phase resets it first, which also clears the name of the failing definition.
CallbackCounts counts;

// X is used by one node and Y by two, which separates what happens per definition from what
// happens per node: two definition inits, but three node inits and three configs.
TEST_F(PipelineUnlockTest, LockAndUnlockPairTheCallbacksAndAFailedInitUnwindsWhatWasDone) {
    counts = {};
    NodeDefinition* x = Node("X", {}, PassOutputs(1));
    NodeDefinition* y = Node("Y", {}, PassOutputs(1));
    for (NodeDefinition* node : {x, y}) {
        NodeDefinition& definition = *node;
        definition.definitionInit = [](NodeDefinition*) {
            ++counts.definitionInits;
            return 1;
        };
        definition.definitionTerm = [](NodeDefinition*) { ++counts.definitionTerms; };
        definition.nodeInit = [](PipelineNode* node) {
            ++counts.nodeInits;
            // A return of 0 reports failure and makes the unlock back out.
            return counts.failing == node->definition->name ? 0 : 1;
        };
        definition.nodeTerm = [](PipelineNode*) { ++counts.nodeTerms; };
        definition.nodeConfig = [](PipelineNode*, Pipeline*) {
            ++counts.configs;
            return 1;
        };
        // A size that is no multiple of 4 shows the rounding: byte 7, read further down, exists
        // only because 6 is raised to 8.
        definition.privateDataSize = 6;
    }
    Pipeline* pipeline = Build({x, y, y}, {{0, 0, 1}, {1, 0, 2}});
    EXPECT_EQ(counts.definitionInits, 2);
    EXPECT_EQ(counts.nodeInits, 3);
    EXPECT_EQ(counts.configs, 3);
    EXPECT_EQ(y->useCount, 2);
    ASSERT_NE(pipeline->nodes[0].privateData, nullptr);
    EXPECT_EQ(static_cast<const std::uint8_t*>(pipeline->nodes[0].privateData)[7], 0) << "raised to 8, zero";

    ASSERT_EQ(PipelineLock(pipeline), pipeline);
    EXPECT_EQ(counts.nodeTerms, 3);
    // A definition is closed when its last node goes, so Y, with a use count of 2, is closed once
    // and not twice.
    EXPECT_EQ(counts.definitionTerms, 2);
    EXPECT_EQ(x->useCount, 0);
    EXPECT_EQ(Connections(pipeline), (std::vector<std::vector<std::int32_t>>{{1}, {2}, {-1}}));

    // The last node first: the middle Y fails after the last was initialised.
    counts = {};
    counts.failing = "Y";
    EXPECT_EQ(LockedPipelineUnlock(pipeline), nullptr);
    // Nodes are initialised from the last to the first. The last is a Y, so the first call fails,
    // X is not reached, and the only definition to close again is Y's.
    EXPECT_EQ(counts.nodeInits, 1) << "the last node fails at once";
    EXPECT_EQ(counts.definitionTerms, 1);
    EXPECT_EQ(y->useCount, 0);
    EXPECT_EQ(pipeline->locked, 1);
    EXPECT_EQ(Connections(pipeline), (std::vector<std::vector<std::int32_t>>{{1}, {2}, {-1}}));

    counts = {};
    counts.failing = "X";
    EXPECT_EQ(LockedPipelineUnlock(pipeline), nullptr);
    EXPECT_EQ(counts.nodeInits, 3);
    // X's node is initialised last, at index 0, and fails. It gets no term call itself, while the
    // two Y nodes that succeeded do. Both definitions are closed, X's too, because its definition
    // init had already run.
    EXPECT_EQ(counts.nodeTerms, 2) << "both Y nodes";
    EXPECT_EQ(counts.definitionTerms, 2);
    EXPECT_EQ(x->useCount + y->useCount, 0);

    counts = {};
    // After two unwound failures the same pipeline must still unlock with its connections as they
    // were.
    EXPECT_EQ(LockedPipelineUnlock(pipeline), pipeline);
    EXPECT_EQ(Connections(pipeline), (std::vector<std::vector<std::int32_t>>{{1}, {2}, {-1}}));
}

} // namespace
} // namespace enginetest
