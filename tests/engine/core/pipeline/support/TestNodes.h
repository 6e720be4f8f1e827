#pragma once

#include "engine/core/pipeline/PipelineRecords.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace enginetest {

// Node definitions for tests, described in a line: clusters of interest with their requirements and outputs with
// the validity of each cluster. The record lives as long as the TestNode.
class TestNode {
public:
    struct Interest {
        const engine::ClusterDefinition* cluster;
        engine::ClusterRequirement requirement = engine::ClusterNotWanted;
        bool forced = false;
    };
    struct Output {
        std::string name;
        std::vector<engine::ClusterValidity> validity; // one per cluster of interest
        engine::ClusterValidity others = engine::ClusterNoChange;
    };

    TestNode(std::string name, std::vector<Interest> clusters, std::vector<Output> outputs);
    TestNode(const TestNode&) = delete;
    TestNode& operator=(const TestNode&) = delete;

    engine::NodeDefinition* Get() { return &definition_; }

private:
    std::string name_;
    std::vector<engine::ClusterOfInterest> clusters_;
    std::vector<engine::ClusterRequirement> requirements_;
    std::vector<Output> outputSpecs_;
    std::vector<engine::NodeOutput> outputs_;
    engine::NodeDefinition definition_{};
};

// A node with `outputs` outputs named "Out0", "Out1", ... that leave every cluster unchanged.
std::vector<TestNode::Output> PassOutputs(std::size_t outputs);

// What the scripted bodies of one execution do and saw. A TestNode's body runs its name's script when there is one,
// else takes the packet (making one at the entry), passes it on through output 0 and succeeds.
struct ExecutionScript {
    using Body = std::function<std::int32_t(engine::PipelineNode*, const engine::PipelineNodeParameters*)>;
    std::map<std::string, Body> bodies;
    std::vector<std::string> visited;
};

// Pipelines of test nodes on a started engine, destroyed with the test.
class PipelineTest : public StartedEngineTest {
protected:
    struct Edge {
        std::uint32_t from;
        std::uint32_t output;
        std::uint32_t to;
    };

    void TearDown() override;
    // A locked pipeline of one node per definition, in order, connected as listed, with the entry given.
    engine::Pipeline* BuildLocked(const std::vector<engine::NodeDefinition*>& nodes, const std::vector<Edge>& edges,
                                  std::int32_t entry = 0);
    // The same, unlocked; asserts the unlock works.
    engine::Pipeline* Build(const std::vector<engine::NodeDefinition*>& nodes, const std::vector<Edge>& edges,
                            std::int32_t entry = 0);
    // The nodes' names in order.
    static std::vector<std::string> Names(engine::Pipeline* pipeline);
    // Per node, per output: the index of the node behind it, or -1.
    static std::vector<std::vector<std::int32_t>> Connections(engine::Pipeline* pipeline);
    // A definition that outlives the test's pipelines.
    engine::NodeDefinition* Node(std::string name, std::vector<TestNode::Interest> clusters,
                                 std::vector<TestNode::Output> outputs);

    std::vector<engine::Pipeline*> pipelines_;
    std::deque<TestNode> nodes_;
};

// Clusters for tests, told apart by their address.
struct TestClusters {
    engine::ClusterDefinition a{"A.csl", 0, 0, nullptr};
    engine::ClusterDefinition b{"B.csl", 0, 7, nullptr};
    engine::ClusterDefinition c{"C.csl", 0, 0, nullptr};
    engine::ClusterDefinition d{"D.csl", 0, 0, nullptr};
};

} // namespace enginetest
