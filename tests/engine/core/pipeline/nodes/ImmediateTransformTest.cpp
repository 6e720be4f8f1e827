/*
 * Runs batches of immediate-mode vertices through a small pipeline and checks what the transform
 * node computes: camera and screen positions, clip flags, colours and mesh flags. Each run starts
 * from a cleared Immediate3DState that points at the batch; an accepted batch leaves its results
 * in that state's stash, while a batch wholly outside one clip plane takes the transform's second
 * output to a catching node. That node has no access to the fixture, so it reports through two
 * variables at namespace scope, which SetUp resets. The expected numbers follow from the camera
 * that the base fixture sets up.
 */
#include "engine/core/base/EngineInstance.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/nodes/StandardNodes.h"
#include "tests/engine/core/pipeline/nodes/support/ImmediateCamera.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// What reached the end of the pipeline's "all rejected" output.
MeshState rejected{};
// Written by the catching node and reset only in SetUp, so after one rejection it stays true for
// later runs in the same test.
bool rejectedSeen = false;

// Copies the mesh state by value, so that a test can inspect it after PipelineExecute has
// returned. Cluster 0 is the only entry of kCatchClusters, hence index 0. A missing cluster or one
// without data leaves rejectedSeen false and rejected untouched.
std::int32_t CatchRejected(PipelineNode*, const PipelineNodeParameters*) {
    PipelinePacket* packet = PacketFetch();
    const Cluster* mesh = PacketGetCluster(packet, 0);
    rejectedSeen = mesh != nullptr && mesh->data != nullptr;
    if (rejectedSeen) {
        rejected = *static_cast<const MeshState*>(mesh->data);
    }
    return 1;
}

const ClusterOfInterest kCatchClusters[] = {{&ClusterMeshState, 0, 0}};
const ClusterRequirement kCatchRequirements[] = {ClusterRequired};
// One cluster of interest and no outputs: a packet that arrives here goes no further.
NodeDefinition catchRejected{
    "CatchRejected", CatchRejected,      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1,
    kCatchClusters,  kCatchRequirements, 0,       nullptr, 0,       0,       0};

class ImmediateTransformTest : public ImmediateCameraTest {
protected:
    void SetUp() override {
        ImmediateCameraTest::SetUp();
        rejectedSeen = false;
        rejected = {};
        // instance -> transform -> stash, with the transform's second output caught.
        pipeline_ = Build(
            {NodeDefinitionGetImmInstance(), NodeDefinitionGetTransform(), NodeDefinitionGetImmStash(), &catchRejected},
            {{1, 1, 3}});
    }

    // Returns true when the pipeline ran to the end. Clearing state_ first means that a null stash
    // afterwards proves this run stashed nothing. The vertices are copied into vertices_ before
    // their address is taken, so the batch and the stash refer to storage that outlives the
    // caller's vector. The count is narrowed to 16 bits, which limits a batch to 65535 vertices.
    bool Transform(std::vector<ObjectSpaceVertex>& vertices, std::uint32_t flags = Immediate3DTextured,
                   const Matrix* matrix = nullptr) {
        state_ = {};
        vertices_ = vertices;
        state_.batch = {static_cast<std::uint16_t>(vertices_.size()),
                        0,
                        vertices_.data(),
                        sizeof(ObjectSpaceVertex),
                        flags,
                        matrix};
        return PipelineExecute(pipeline_, &state_, 1) == pipeline_;
    }

    // Screen depth under perspective projection only; the parallel test multiplies by z instead of
    // dividing.
    float ScreenZ(float z) const { return camera_->zScale / z + camera_->zShift; }

    Pipeline* pipeline_ = nullptr;
    Immediate3DState state_{};
    std::vector<ObjectSpaceVertex> vertices_;
};

// Perspective divides by z: for the first vertex x is 0.5 / 2 = 0.25 of the width, so 10 + 25 =
// 35, and y is 0.25 / 2 = 0.125 of the height, so 20 + 6.25 = 26.25. The second has x / z = 1 and
// lands on the right edge, at 110.
TEST_F(ImmediateTransformTest, VerticesInsideGetScreenPositionsDepthAndColour) {
    std::vector<ObjectSpaceVertex> batch{Vertex(0.5f, 0.25f, 2.0f, 0x80112233, 0.25f, 0.75f),
                                         Vertex(4.0f, 0.0f, 4.0f, 0xFF000000)};
    ASSERT_TRUE(Transform(batch));
    const Immediate3DStash& stash = state_.stash;
    ASSERT_EQ(stash.vertexCount, 2u);
    ASSERT_NE(stash.cameraVertices, nullptr);
    ASSERT_NE(stash.screenVertices, nullptr);
    EXPECT_EQ(stash.objectVertices, vertices_.data()) << "the caller's array is stashed as it is";
    const ScreenSpaceVertex& s = stash.screenVertices[0];
    EXPECT_FLOAT_EQ(s.x, kXOffset + 0.25f * kWidth);
    EXPECT_FLOAT_EQ(s.y, kYOffset + 0.125f * kHeight);
    EXPECT_FLOAT_EQ(s.z, ScreenZ(2.0f));
    EXPECT_FLOAT_EQ(s.recipW, 0.5f);
    EXPECT_EQ(s.diffuse, 0x80112233u);
    EXPECT_EQ(s.specular, 0u) << "the fog of no device";
    EXPECT_EQ(s.u, 0.25f);
    EXPECT_EQ(s.v, 0.75f);
    const CameraSpaceVertex& c = stash.cameraVertices[0];
    EXPECT_EQ(c.red, 0x11);
    EXPECT_EQ(c.green, 0x22);
    EXPECT_EQ(c.blue, 0x33);
    EXPECT_EQ(c.alpha, 0x80);
    EXPECT_EQ(stash.cameraVertices[1].clipFlags, 0) << "x = z is on the plane, not beyond it";
    EXPECT_FLOAT_EQ(stash.screenVertices[1].x, kXOffset + kWidth);
    EXPECT_EQ(stash.meshState->clipFlagsOr, 0u);
    EXPECT_EQ(stash.meshState->flags, MeshStateImmediate | MeshStateTextured);
    EXPECT_EQ(stash.meshState->sourceObject, &state_);
    EXPECT_EQ(stash.renderState->flags & RenderStateRecordVertexAlpha, RenderStateRecordVertexAlpha);
    EXPECT_EQ(state_.batch.vertices, vertices_.data()) << "the batch stays open";
    // The flags passed in were Immediate3DTextured: the run clears them but keeps the vertex
    // pointer.
    EXPECT_EQ(state_.batch.flags, 0u);
}

TEST_F(ImmediateTransformTest, EachPlaneFlagsTheVerticesBeyondIt) {
    struct Case {
        ObjectSpaceVertex vertex;
        std::uint8_t flags;
    };
    // Under perspective a vertex is inside while x and y lie between 0 and z, and z between 0.5
    // and 100. With z = 1, an x of 1.1 is therefore above. The row at (0, 0, kNear) sits on three
    // planes at once and gets no flag, and the last row shows that flags of different axes
    // combine.
    const Case cases[] = {
        {Vertex(-0.1f, 0.5f, 1.0f), ClipXBelow}, {Vertex(1.1f, 0.5f, 1.0f), ClipXAbove},
        {Vertex(0.5f, -0.1f, 1.0f), ClipYBelow}, {Vertex(0.5f, 1.1f, 1.0f), ClipYAbove},
        {Vertex(0.1f, 0.1f, 0.49f), ClipNear},   {Vertex(1.0f, 1.0f, 101.0f), ClipFar},
        {Vertex(0.0f, 0.0f, kNear), 0},          {Vertex(-1.0f, 2.0f, 1.0f), ClipXBelow | ClipYAbove},
    };
    for (const Case& testCase : cases) {
        // The first vertex is inside every plane, which keeps clipFlagsAnd at 0; without it the
        // flagged cases would be rejected as a whole and never reach the stash.
        std::vector<ObjectSpaceVertex> batch{Vertex(0.5f, 0.5f, 1.0f), testCase.vertex};
        ASSERT_TRUE(Transform(batch));
        const Immediate3DStash& stash = state_.stash;
        ASSERT_EQ(stash.vertexCount, 2u);
        EXPECT_EQ(stash.cameraVertices[1].clipFlags, testCase.flags) << testCase.vertex.position.z;
        EXPECT_EQ(stash.meshState->clipFlagsOr, testCase.flags);
        EXPECT_EQ(stash.meshState->clipFlagsAnd, 0u);
        // A vertex with any clip flag has zero depth and recipW in place of projected values.
        if (testCase.flags != 0) {
            EXPECT_EQ(stash.screenVertices[1].z, 0.0f);
            EXPECT_EQ(stash.screenVertices[1].recipW, 0.0f);
        }
    }
}

TEST_F(ImmediateTransformTest, ABatchWhollyBeyondTheFarPlaneLeavesThroughTheSecondOutputAndStashesNothing) {
    // Both depths exceed the far plane at 100 while x and y stay within z, so ClipFar is the one
    // flag the two vertices share.
    std::vector<ObjectSpaceVertex> batch{Vertex(0.5f, 0.5f, 200.0f), Vertex(0.2f, 0.2f, 150.0f)};
    ASSERT_TRUE(Transform(batch));
    ASSERT_TRUE(rejectedSeen);
    EXPECT_EQ(rejected.clipFlagsAnd, std::uint32_t{ClipFar});
    EXPECT_EQ(state_.stash.objectVertices, nullptr);
    EXPECT_EQ(state_.stash.vertexCount, 0u);
}

TEST_F(ImmediateTransformTest, AMatrixMovesTheBatchAndWithoutOneTheViewAlonePlacesIt) {
    camera_->viewMatrix.position = {0.0f, 0.0f, 1.0f};
    // The position was assigned directly to a matrix copied from kMatrixIdentity, so the matrix
    // has to be marked as modified before the pipeline uses it. The same holds for `move` below.
    MatrixMarkModified(&camera_->viewMatrix);
    std::vector<ObjectSpaceVertex> batch{Vertex(0.5f, 0.5f, 1.0f)};
    ASSERT_TRUE(Transform(batch));
    EXPECT_FLOAT_EQ(state_.stash.cameraVertices[0].position.z, 2.0f);
    EXPECT_EQ(state_.stash.meshState->objectToWorld.flags & MatrixTypeIdentity, MatrixTypeIdentity);

    Matrix move = kMatrixIdentity;
    move.position = {0.0f, 0.0f, 3.0f};
    MatrixMarkModified(&move);
    ASSERT_TRUE(Transform(batch, Immediate3DTextured, &move));
    // The batch matrix applies first and the view second: 1 + 3 + 1 = 5.
    EXPECT_FLOAT_EQ(state_.stash.cameraVertices[0].position.z, 5.0f);
    EXPECT_FLOAT_EQ(state_.stash.meshState->objectToWorld.position.z, 3.0f);
}

// At z = 2 the two projections give different answers: x = 0.5 maps to 10 + 50 = 60 rather than
// 35, and x = 1.5 is beyond the limit of 1, though perspective would accept it as less than z.
TEST_F(ImmediateTransformTest, ParallelProjectionMapsTheUnitSquareWithoutDivision) {
    SetProjection(CameraParallel);
    std::vector<ObjectSpaceVertex> batch{Vertex(0.5f, 0.25f, 2.0f), Vertex(1.5f, 0.5f, 2.0f)};
    ASSERT_TRUE(Transform(batch));
    const ScreenSpaceVertex& s = state_.stash.screenVertices[0];
    EXPECT_FLOAT_EQ(s.x, kXOffset + 0.5f * kWidth);
    EXPECT_FLOAT_EQ(s.y, kYOffset + 0.25f * kHeight);
    EXPECT_FLOAT_EQ(s.z, 2.0f * camera_->zScale + camera_->zShift);
    EXPECT_EQ(s.recipW, 1.0f);
    EXPECT_EQ(state_.stash.cameraVertices[1].clipFlags, ClipXAbove) << "x above 1";
}

TEST_F(ImmediateTransformTest, FlagTwoLeavesVertexAlphaOffAndWithoutATransformCameraNothingRuns) {
    std::vector<ObjectSpaceVertex> batch{Vertex(0.5f, 0.5f, 1.0f)};
    ASSERT_TRUE(Transform(batch, Immediate3DNoVertexAlpha));
    EXPECT_EQ(state_.stash.renderState->flags & RenderStateRecordVertexAlpha, 0u);
    // Immediate3DTextured was not passed this time, so MeshStateTextured is absent as well.
    EXPECT_EQ(state_.stash.meshState->flags, MeshStateImmediate);

    // Only the engine's reference is cleared; camera_ still holds the camera for TearDown to
    // destroy.
    engineInstance->currentCamera = nullptr;
    EXPECT_FALSE(Transform(batch)) << "no camera being updated: no screen to transform onto";
    EXPECT_EQ(state_.stash.objectVertices, nullptr);
}

} // namespace
} // namespace enginetest
