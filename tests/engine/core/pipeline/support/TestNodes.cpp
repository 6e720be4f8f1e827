/*
 * Builds node definitions from short descriptions and pipelines from lists of those definitions.
 * Every TestNode shares one body, which finds its behaviour at run time in the ExecutionScript
 * passed as the execution's data. The fixture keeps both the definitions and the pipelines, and
 * destroys the pipelines first.
 */
#include "tests/engine/core/pipeline/support/TestNodes.h"

#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/PipelineNode.h"

namespace enginetest {
namespace {

using namespace engine;

// The data given to the execution must be an ExecutionScript, since the cast is unchecked. The
// name is recorded before the script runs, so a node whose script fails still appears in visited.
// Scripts are found by name, so nodes of the same name share one.
std::int32_t ScriptedBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    auto* script = static_cast<ExecutionScript*>(parameters->data);
    script->visited.emplace_back(node->definition->name);
    if (auto body = script->bodies.find(node->definition->name); body != script->bodies.end()) {
        return body->second(node, parameters);
    }
    // No packet to fetch means that this node is the entry; later nodes receive the one dispatched
    // to them.
    if (PacketFetch() == nullptr) {
        PacketCreate(node);
    }
    PacketDispatchAndRun(node, parameters, 0);
    return 1;
}

} // namespace

// The definition holds raw pointers into this object's strings and vectors, so each address is
// taken only after its container has reached its final size. This is also why a TestNode cannot be
// copied.
TestNode::TestNode(std::string name, std::vector<Interest> clusters, std::vector<Output> outputs)
    : name_(std::move(name)), outputSpecs_(std::move(outputs)) {
    for (const Interest& interest : clusters) {
        clusters_.push_back({interest.cluster, interest.forced ? 1u : 0u, 0});
        requirements_.push_back(interest.requirement);
    }
    for (Output& output : outputSpecs_) {
        // Gives exactly one validity per cluster: with three clusters and one listed validity, the
        // other two become ClusterNoChange, and surplus entries are cut off.
        output.validity.resize(clusters_.size(), ClusterNoChange);
        outputs_.push_back({output.name.c_str(), output.validity.data(), output.others});
    }
    definition_.name = name_.c_str();
    definition_.body = ScriptedBody;
    definition_.clusterCount = static_cast<std::uint32_t>(clusters_.size());
    definition_.clusters = clusters_.data();
    definition_.inputRequirements = requirements_.data();
    definition_.outputCount = static_cast<std::uint32_t>(outputs_.size());
    definition_.outputs = outputs_.data();
}

std::vector<TestNode::Output> PassOutputs(std::size_t outputs) {
    std::vector<TestNode::Output> result;
    for (std::size_t i = 0; i < outputs; ++i) {
        // The empty validity list is filled in by the TestNode constructor.
        result.push_back({"Out" + std::to_string(i), {}, ClusterNoChange});
    }
    return result;
}

// Runs before the fixture's members are destroyed, so the definitions in nodes_ still exist while
// their pipelines go.
void PipelineTest::TearDown() {
    for (Pipeline* pipeline : pipelines_) {
        PipelineDestroy(pipeline);
    }
}

Pipeline* PipelineTest::BuildLocked(const std::vector<NodeDefinition*>& nodes, const std::vector<Edge>& edges,
                                    std::int32_t entry) {
    Pipeline* pipeline = PipelineCreate();
    EXPECT_NE(pipeline, nullptr);
    pipelines_.push_back(pipeline);
    EXPECT_EQ(PipelineLock(pipeline), pipeline);
    for (NodeDefinition* node : nodes) {
        EXPECT_EQ(LockedPipelineAddFragment(pipeline, nullptr, {node}), pipeline) << node->name;
    }
    for (const Edge& edge : edges) {
        std::int32_t* output = PipelineNodeFindOutputByIndex(PipelineGetNode(pipeline, edge.from), edge.output);
        EXPECT_EQ(LockedPipelineAddPath(pipeline, output, PipelineGetNode(pipeline, edge.to)), pipeline);
    }
    // An empty pipeline has no node to enter, so `entry` is ignored.
    if (!nodes.empty()) {
        EXPECT_EQ(LockedPipelineSetEntryPoint(pipeline, PipelineGetNode(pipeline, static_cast<std::uint32_t>(entry))),
                  pipeline);
    }
    return pipeline;
}

Pipeline* PipelineTest::Build(const std::vector<NodeDefinition*>& nodes, const std::vector<Edge>& edges,
                              std::int32_t entry) {
    Pipeline* pipeline = BuildLocked(nodes, edges, entry);
    EXPECT_EQ(LockedPipelineUnlock(pipeline), pipeline);
    EXPECT_EQ(PendingError(), ErrorNone);
    return pipeline;
}

NodeDefinition* PipelineTest::Node(std::string name, std::vector<TestNode::Interest> clusters,
                                   std::vector<TestNode::Output> outputs) {
    // Growing a deque at its end leaves existing elements in place, so definitions handed out
    // earlier stay valid.
    return nodes_.emplace_back(std::move(name), std::move(clusters), std::move(outputs)).Get();
}

std::vector<std::string> PipelineTest::Names(Pipeline* pipeline) {
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < pipeline->nodeCount; ++i) {
        names.emplace_back(pipeline->nodes[i].definition->name);
    }
    return names;
}

// Copies each node's output array, so the result can be compared with a later state of the
// pipeline.
std::vector<std::vector<std::int32_t>> PipelineTest::Connections(Pipeline* pipeline) {
    std::vector<std::vector<std::int32_t>> connections;
    for (std::uint32_t i = 0; i < pipeline->nodeCount; ++i) {
        const PipelineNode& node = pipeline->nodes[i];
        connections.emplace_back(node.outputs, node.outputs + node.outputCount);
    }
    return connections;
}

} // namespace enginetest
