/*
 * Checks the edits a locked pipeline accepts, then cloning, lookup and the insertion of a debug
 * node. The fixture supplies node definitions; a test builds a pipeline from them, edits it
 * through the engine's functions and compares the lists that Names and Connections draw from the
 * result. In those lists a connection is the index of the target node, and -1 means unconnected.
 * An edit that succeeds returns the pipeline, while a refused one returns null, in many cases with
 * a code that PendingError reports. Deleting or replacing a node shifts the others, so nodes are
 * addressed by their new index afterwards.
 */
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineNode.h"
#include "tests/engine/core/pipeline/support/TestNodes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace enginetest {
namespace {

using namespace engine;
using Connections_t = std::vector<std::vector<std::int32_t>>;

// Supplies an empty locked pipeline and definitions with two, one, one and no outputs, enough for
// branches and dead ends. Members are initialized in declaration order, so clusters_ stands before
// a_, which takes the address of one of its clusters.
class PipelineEditingTest : public PipelineTest {
protected:
    Pipeline* NewLocked() { return BuildLocked({}, {}); }

    TestClusters clusters_;
    NodeDefinition* a_ = Node("A", {{&clusters_.a, ClusterOptional}}, PassOutputs(2));
    NodeDefinition* b_ = Node("B", {}, PassOutputs(1));
    NodeDefinition* c_ = Node("C", {}, PassOutputs(1));
    NodeDefinition* sink_ = Node("Sink", {}, {});
};

TEST_F(PipelineEditingTest, AFragmentChainsItsNodesThroughOutputZero) {
    Pipeline* pipeline = NewLocked();
    std::int32_t first = -1;
    // A's output 0 leads to node 1 and B's to node 2, while A's output 1 and C's only output stay
    // at -1. The index of the first added node is written to `first`.
    ASSERT_EQ(LockedPipelineAddFragment(pipeline, &first, {a_, b_, c_}), pipeline);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(Names(pipeline), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Connections(pipeline), (Connections_t{{1, -1}, {2}, {-1}}));
    // Only B is added here, because C stands behind the null. Three nodes were there before, so B
    // gets index 3.
    ASSERT_EQ(LockedPipelineAddFragment(pipeline, &first, {b_, nullptr, c_}), pipeline);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(pipeline->nodeCount, 4u) << "the list ends at the null";
}

TEST_F(PipelineEditingTest, AFragmentIsAddedWholeOrNotAtAll) {
    NodeDefinition* manyOutputs = Node("Many", {}, PassOutputs(33));
    std::vector<TestNode::Interest> interests(33, TestNode::Interest{&clusters_.a});
    NodeDefinition* manyClusters = Node("Greedy", interests, {});
    // ErrorNone stands for a refusal that returns null without leaving an error code.
    struct Case {
        const char* what;
        std::array<NodeDefinition*, 3> fragment; // up to the first null
        std::int32_t code;
    };
    // Sink has no output 0 from which B could be reached, so the first fragment cannot be chained.
    // In the last one the offending node comes third, after two acceptable ones, so a version that
    // added nodes while still checking would leave A and B behind.
    const Case cases[] = {
        {"a node without outputs in the middle", {a_, sink_, b_}, ErrorNone},
        {"33 outputs", {a_, manyOutputs, nullptr}, ErrorTooManyOutputs},
        {"33 clusters of interest", {a_, b_, manyClusters}, ErrorTooManyClusters},
    };
    for (const Case& c : cases) {
        // The pipeline starts with C and `first` with 7, so a leftover node, a changed connection
        // or a written index would show up below.
        Pipeline* pipeline = BuildLocked({c_}, {});
        std::int32_t first = 7;
        EXPECT_EQ(LockedPipelineAddFragment(pipeline, &first, {c.fragment[0], c.fragment[1], c.fragment[2]}), nullptr)
            << c.what;
        EXPECT_EQ(PendingError(), c.code) << c.what;
        EXPECT_EQ(first, 7) << c.what;
        EXPECT_EQ(Names(pipeline), std::vector<std::string>{"C"}) << c.what;
        EXPECT_EQ(Connections(pipeline), (Connections_t{{-1}})) << c.what;
    }
}

TEST_F(PipelineEditingTest, APipelineHoldsAt64Nodes) {
    Pipeline* pipeline = NewLocked();
    for (int i = 0; i < 63; ++i) {
        // Null is accepted in place of the index when the caller does not need it.
        ASSERT_EQ(LockedPipelineAddFragment(pipeline, nullptr, {b_}), pipeline);
    }
    // Two more nodes would make 65, so the whole fragment is refused and the count stays at 63,
    // although one of them would have fitted. A single node then becomes the 64th, and the next is
    // refused.
    EXPECT_EQ(LockedPipelineAddFragment(pipeline, nullptr, {b_, b_}), nullptr);
    EXPECT_EQ(PendingError(), ErrorTooManyNodes);
    EXPECT_EQ(pipeline->nodeCount, 63u);
    EXPECT_EQ(LockedPipelineAddFragment(pipeline, nullptr, {b_}), pipeline);
    EXPECT_EQ(LockedPipelineAddFragment(pipeline, nullptr, {b_}), nullptr);
    EXPECT_EQ(PendingError(), ErrorTooManyNodes);
}

TEST_F(PipelineEditingTest, EditingNeedsALockedPipeline) {
    Pipeline* unlocked = Build({b_}, {});
    // Build hands back an unlocked pipeline, which the editing calls refuse before changing it;
    // unlocking it once more is an error too.
    EXPECT_EQ(LockedPipelineAddFragment(unlocked, nullptr, {b_}), nullptr);
    EXPECT_EQ(PendingError(), ErrorPipelineNotLocked);
    EXPECT_EQ(LockedPipelineDeleteNode(unlocked, &unlocked->nodes[0]), nullptr);
    EXPECT_EQ(PendingError(), ErrorPipelineNotLocked);
    EXPECT_EQ(LockedPipelineUnlock(unlocked), nullptr);
    EXPECT_EQ(PendingError(), ErrorPipelineNotLocked);
    EXPECT_EQ(LockedPipelineGetEntryPoint(unlocked), nullptr);
    // A null pipeline is reported as a missing argument, not as one that is not locked.
    EXPECT_EQ(LockedPipelineAddFragment(nullptr, nullptr, {b_}), nullptr);
    EXPECT_EQ(PendingError(), ErrorMissingArgument);
    EXPECT_EQ(LockedPipelineUnlock(nullptr), nullptr);
    EXPECT_EQ(PendingError(), ErrorMissingArgument);
}

TEST_F(PipelineEditingTest, RemovingANodeRewritesEveryConnection) {
    // A triple is source node, output, target node: A leads to B and C, and B leads to C. The last
    // argument makes node 2, C, the entry point.
    Pipeline* pipeline = BuildLocked({a_, b_, c_}, {{0, 0, 1}, {0, 1, 2}, {1, 0, 2}}, 2);
    // With B gone, A's output 0 loses its target and becomes -1. C moves from index 2 to 1, so A's
    // output 1 is rewritten from 2 to 1, and the entry point follows C to its new place.
    ASSERT_EQ(LockedPipelineDeleteNode(pipeline, &pipeline->nodes[1]), pipeline);
    EXPECT_EQ(Names(pipeline), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Connections(pipeline), (Connections_t{{-1, 1}, {-1}}));
    EXPECT_EQ(LockedPipelineGetEntryPoint(pipeline), &pipeline->nodes[1]);

    // The replacement goes to the end of the list instead of taking A's place, so C moves down to
    // index 0. A's connected output was output 1, which B does not have, so that connection is
    // lost.
    ASSERT_EQ(LockedPipelineReplaceNode(pipeline, &pipeline->nodes[0], b_), pipeline);
    EXPECT_EQ(Names(pipeline), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(Connections(pipeline), (Connections_t{{-1}, {-1}})) << "B has only output 0, which A left unconnected";

    // A path from one node's output to another, and back off.
    std::int32_t* output = PipelineNodeFindOutputByName(&pipeline->nodes[1], "Out0");
    // An output is addressed by a pointer to the integer that holds its target index. It must be
    // free before a path can be added, and a path is only deleted when the given node is the one
    // it leads to.
    ASSERT_EQ(LockedPipelineAddPath(pipeline, output, &pipeline->nodes[0]), pipeline);
    EXPECT_EQ(LockedPipelineAddPath(pipeline, output, &pipeline->nodes[1]), nullptr) << "already connected";
    EXPECT_EQ(LockedPipelineDeletePath(pipeline, output, &pipeline->nodes[1]), nullptr) << "leads elsewhere";
    EXPECT_EQ(LockedPipelineDeletePath(pipeline, output, &pipeline->nodes[0]), pipeline);
    EXPECT_EQ(*output, -1);
    // A pointer to an integer outside the pipeline's nodes is refused, even though its value of -1
    // looks like a free output.
    std::int32_t stray = -1;
    EXPECT_EQ(LockedPipelineAddPath(pipeline, &stray, &pipeline->nodes[0]), nullptr) << "not an output of it";
}

TEST_F(PipelineEditingTest, ANodeAsksForClustersThroughAnEditableCopyOfItsDefinition) {
    Pipeline* pipeline = BuildLocked({a_}, {});
    PipelineNode* node = &pipeline->nodes[0];
    // A already lists this cluster, so the request returns null and the node keeps the shared
    // definition.
    EXPECT_EQ(PipelineNodeRequestCluster(pipeline, node, &clusters_.a), nullptr);
    EXPECT_EQ(node->definition, a_);
    // A new cluster cannot be written into a_, which other nodes may use. The node gets an
    // editable copy with the cluster appended at index 1, optional on input and unchanged by the
    // outputs.
    ASSERT_EQ(PipelineNodeRequestCluster(pipeline, node, &clusters_.b), pipeline);
    const NodeDefinition* copy = node->definition;
    ASSERT_NE(copy, a_);
    EXPECT_EQ(copy->editable, 1);
    EXPECT_STREQ(copy->name, "A");
    ASSERT_EQ(copy->clusterCount, 2u);
    EXPECT_EQ(copy->clusters[1].cluster, &clusters_.b);
    EXPECT_EQ(copy->inputRequirements[1], ClusterOptional);
    EXPECT_EQ(copy->outputs[1].validity[1], ClusterNoChange);
    EXPECT_STREQ(copy->outputs[1].name, "Out1");
    EXPECT_EQ(a_->clusterCount, 1u) << "the static definition stays as it was";

    // The replacement keeps the index: c takes position 0 from a. Repeating the call fails, since
    // a is no longer listed.
    ASSERT_EQ(PipelineNodeReplaceCluster(pipeline, node, &clusters_.a, &clusters_.c), pipeline);
    EXPECT_EQ(node->definition->clusters[0].cluster, &clusters_.c);
    EXPECT_EQ(PipelineNodeReplaceCluster(pipeline, node, &clusters_.a, &clusters_.c), nullptr);
    // Asking for a cluster that is already listed gives null, while passing no cluster gives an
    // editable definition with the count still at 2.
    EXPECT_EQ(NodeDefinitionMakeEditable(node, &clusters_.c), nullptr);
    NodeDefinition* plain = NodeDefinitionMakeEditable(node, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->clusterCount, 2u);
    // The clone lists d third, as not wanted on input, whereas a cluster added by
    // PipelineNodeRequestCluster comes in as optional.
    EXPECT_EQ(NodeDefinitionCloneWithCluster(node, &clusters_.d)->inputRequirements[2], ClusterNotWanted);
}

TEST_F(PipelineEditingTest, AClonedPipelineHasTheSameNodesConnectionsOwnerAndItsOwnInitData) {
    Pipeline* source = BuildLocked({a_, b_, c_}, {{0, 0, 1}, {0, 1, 2}, {1, 0, 2}});
    // Six bytes hold the five letters and the terminating zero, so the copy can be compared as a
    // string later.
    std::memcpy(PipelineNodeCreateInitData(&source->nodes[1], 6), "hello", 6);
    source->ownerId = 2;
    source->ownerData = 9;
    ASSERT_EQ(LockedPipelineUnlock(source), source);
    EXPECT_EQ(PipelineClone(nullptr), nullptr);
    Pipeline* copy = PipelineClone(source);
    ASSERT_NE(copy, nullptr);
    pipelines_.push_back(copy);
    EXPECT_EQ(copy->locked, 0);
    EXPECT_EQ(Names(copy), Names(source));
    EXPECT_EQ(Connections(copy), Connections(source));
    EXPECT_EQ(copy->ownerId, 2u);
    EXPECT_EQ(copy->ownerData, 9u);
    // The addresses must differ while the contents agree: init data shared by both pipelines would
    // tie the copy to the lifetime of its source.
    ASSERT_NE(PipelineNodeGetInitData(&copy->nodes[1]), PipelineNodeGetInitData(&source->nodes[1]));
    EXPECT_STREQ(static_cast<const char*>(PipelineNodeGetInitData(&copy->nodes[1])), "hello");
    ASSERT_EQ(PipelineLock(source), source);
    EXPECT_EQ(PipelineClone(source), nullptr) << "only from an unlocked pipeline";
}

TEST_F(PipelineEditingTest, NodesAreFoundByNameAndTheirOutputsWalked) {
    Pipeline* pipeline = Build({a_, b_, c_, b_}, {{0, 0, 1}, {0, 1, 2}, {2, 0, 3}});
    PipelineNode* firstB = PipelineFindNodeByName(pipeline, "B", nullptr);
    ASSERT_NE(firstB, nullptr);
    // Passing the previous match continues the search behind it, and null starts at the first
    // node. With B at indices 1 and 3, the third search finds nothing.
    PipelineNode* secondB = PipelineFindNodeByName(pipeline, "B", firstB);
    ASSERT_NE(secondB, nullptr);
    EXPECT_GT(secondB, firstB);
    EXPECT_EQ(PipelineFindNodeByName(pipeline, "B", secondB), nullptr);
    EXPECT_EQ(PipelineFindNodeByName(pipeline, "b", nullptr), nullptr);
    EXPECT_EQ(PipelineGetNode(pipeline, 4), nullptr);
    EXPECT_EQ(PipelineNodeFindOutputByIndex(&pipeline->nodes[0], 2), nullptr);
    EXPECT_EQ(PipelineNodeFindOutputByName(&pipeline->nodes[0], "Out2"), nullptr);
    EXPECT_EQ(PipelineNodeFindInput(&pipeline->nodes[0]), &pipeline->nodes[0]);

    std::vector<std::string> targets;
    // A callback returns 1 to go on and 0 to stop. Targets arrive in the order of the outputs, so
    // B on output 0 comes before C on output 1.
    auto collect = [](PipelineNode*, PipelineNode* target, void* data) {
        static_cast<std::vector<std::string>*>(data)->emplace_back(target->definition->name);
        return 1;
    };
    EXPECT_EQ(PipelineNodeForAllConnectedOutputs(&pipeline->nodes[0], pipeline, collect, &targets),
              &pipeline->nodes[0]);
    EXPECT_EQ(targets, (std::vector<std::string>{"B", "C"}));
    auto stop = [](PipelineNode*, PipelineNode*, void* data) {
        ++*static_cast<int*>(data);
        return 0;
    };
    int calls = 0;
    PipelineNodeForAllConnectedOutputs(&pipeline->nodes[0], pipeline, stop, &calls);
    EXPECT_EQ(calls, 1);
    // This node is not part of the pipeline, so the walk returns null instead of the node it was
    // given.
    PipelineNode stranger{};
    EXPECT_EQ(PipelineNodeForAllConnectedOutputs(&stranger, pipeline, stop, &calls), nullptr);

    EXPECT_EQ(PipelineNodeSendConfigMessage(nullptr, 1, 2, nullptr), -1);
    EXPECT_EQ(PipelineNodeSendConfigMessage(&pipeline->nodes[0], 1, 2, nullptr), 0);
    // The handler is set after the pipeline was built and still takes effect, because the node
    // points to a_ itself. Message 4 with value 2 gives 4 * 10 + 2 = 42.
    a_->configMessage = [](PipelineNode*, std::uint32_t message, std::int32_t value, void*) {
        return static_cast<std::int32_t>(message) * 10 + value;
    };
    EXPECT_EQ(PipelineNodeSendConfigMessage(&pipeline->nodes[0], 4, 2, nullptr), 42);
}

TEST_F(PipelineEditingTest, ADebugNodeGoesOnAConnectionWithTheClustersLiveThere) {
    NodeDefinition* maker = Node("Maker", {{&clusters_.a}}, {{"Out", {ClusterValid}}});
    NodeDefinition* user = Node("User", {{&clusters_.a, ClusterRequired}}, {});
    NodeDefinition* debug = Node("Debug", {}, PassOutputs(1));
    Pipeline* pipeline = Build({maker, user}, {{0, 0, 1}});
    // The debug definition lists no clusters. The inserted node still gets a, since Maker makes it
    // valid and User needs it on that connection; being optional, it adds no demand of its own.
    // The node reads the same slot as User.
    ASSERT_EQ(PipelineInsertDebugNode(pipeline, &pipeline->nodes[0], &pipeline->nodes[1], debug), pipeline);
    EXPECT_EQ(Names(pipeline), (std::vector<std::string>{"Maker", "Debug", "User"}));
    const NodeDefinition* inserted = pipeline->nodes[1].definition;
    ASSERT_EQ(inserted->clusterCount, 1u);
    EXPECT_EQ(inserted->clusters[0].cluster, &clusters_.a);
    EXPECT_EQ(inserted->inputRequirements[0], ClusterOptional);
    EXPECT_EQ(pipeline->nodes[1].inputToSlot[0], pipeline->nodes[2].inputToSlot[0]);

    // In front of the first node.
    ASSERT_EQ(PipelineInsertDebugNode(pipeline, nullptr, &pipeline->nodes[0], b_), pipeline);
    EXPECT_EQ(Names(pipeline), (std::vector<std::string>{"B", "Maker", "Debug", "User"}));

    // Behind a node without outputs nothing leads to the new node: the pipeline cannot unlock and goes.
    EXPECT_EQ(PipelineInsertDebugNode(pipeline, &pipeline->nodes[3], nullptr, c_), nullptr);
    EXPECT_EQ(PendingError(), ErrorNodeWithoutInputs);
    // The pipeline went with the failed insertion, so the fixture's list must not keep a pointer
    // to it.
    pipelines_.clear();
}

} // namespace
} // namespace enginetest
