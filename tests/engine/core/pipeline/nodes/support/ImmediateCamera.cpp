/*
 * Prepares a camera with a known view, frame buffer and clip planes, and assembles pipelines from
 * lists of node definitions. SetUp makes the camera current in the engine, which the transform
 * node needs in order to run. Build records each pipeline in the fixture, and TearDown destroys
 * them before it dismantles the camera.
 */
#include "tests/engine/core/pipeline/nodes/support/ImmediateCamera.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineNode.h"

namespace enginetest {

using namespace engine;

void ImmediateCameraTest::SetUp() {
    StartedEngineTest::SetUp();
    camera_ = CameraCreate();
    ASSERT_NE(camera_, nullptr);
    frameBuffer_.width = static_cast<std::int32_t>(kWidth);
    frameBuffer_.height = static_cast<std::int32_t>(kHeight);
    frameBuffer_.xOffset = static_cast<std::int16_t>(kXOffset);
    frameBuffer_.yOffset = static_cast<std::int16_t>(kYOffset);
    camera_->frameBuffer = &frameBuffer_;
    camera_->viewMatrix = kMatrixIdentity;
    CameraSetNearClipPlane(camera_, kNear);
    CameraSetFarClipPlane(camera_, kFar);
    engineInstance->currentCamera = camera_;
}

// GoogleTest calls this even when SetUp stopped at a failed assertion, hence the null checks. The
// frame buffer is a member of the fixture, so it is detached before the camera is destroyed.
void ImmediateCameraTest::TearDown() {
    for (Pipeline* pipeline : pipelines_) {
        PipelineDestroy(pipeline);
    }
    if (engineInstance != nullptr) {
        engineInstance->currentCamera = nullptr;
    }
    if (camera_ != nullptr) {
        camera_->frameBuffer = nullptr;
        CameraDestroy(camera_);
    }
}

void ImmediateCameraTest::SetProjection(CameraProjection projection) {
    ASSERT_EQ(CameraSetProjection(camera_, projection), camera_);
}

// Nodes are addressed by their position in the list, which relies on each fragment adding exactly
// one node. The list must not be empty, as node 0 becomes the entry point.
Pipeline* ImmediateCameraTest::Build(std::initializer_list<NodeDefinition*> nodes, std::vector<Path> paths) {
    Pipeline* pipeline = PipelineCreate();
    EXPECT_NE(pipeline, nullptr);
    // Recorded before anything else can fail, so TearDown destroys a half-built pipeline too.
    pipelines_.push_back(pipeline);
    EXPECT_EQ(PipelineLock(pipeline), pipeline);
    NodeDefinition* previous = nullptr;
    std::uint32_t index = 0;
    for (NodeDefinition* node : nodes) {
        EXPECT_EQ(LockedPipelineAddFragment(pipeline, nullptr, {node}), pipeline) << node->name;
        // A node without outputs ends the chain, and its successor is reached only through an
        // extra path.
        if (previous != nullptr && previous->outputCount > 0) {
            EXPECT_EQ(LockedPipelineAddPath(pipeline,
                                            PipelineNodeFindOutputByIndex(PipelineGetNode(pipeline, index - 1), 0),
                                            PipelineGetNode(pipeline, index)),
                      pipeline);
        }
        previous = node;
        ++index;
    }
    // Connected once all nodes exist, so a path may name any of them: {1, 1, 3} leads from the
    // second output of the second node to the fourth node.
    for (const Path& path : paths) {
        std::int32_t* output = PipelineNodeFindOutputByIndex(PipelineGetNode(pipeline, path.from), path.output);
        EXPECT_EQ(LockedPipelineAddPath(pipeline, output, PipelineGetNode(pipeline, path.to)), pipeline);
    }
    EXPECT_EQ(LockedPipelineSetEntryPoint(pipeline, PipelineGetNode(pipeline, 0)), pipeline);
    EXPECT_EQ(LockedPipelineUnlock(pipeline), pipeline);
    return pipeline;
}

ObjectSpaceVertex ImmediateCameraTest::Vertex(float x, float y, float z, std::uint32_t color, float u, float v) {
    return {{x, y, z}, {0.0f, 0.0f, 0.0f}, color, u, v, 0.0f, 0.0f};
}

} // namespace enginetest
