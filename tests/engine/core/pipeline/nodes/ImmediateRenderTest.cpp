/*
 * Drives 3D immediate mode from transformed vertices to the draw calls that reach a scripted
 * device, and compares the recorded indices and vertices. A batch has to be opened with Transform
 * before anything is drawn, and it stays open until Immediate3DEnd or the next transform. On the
 * way strips, fans and polylines are turned into lists, triangles facing away are removed, and
 * what crosses the view's edges is clipped.
 */
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/pipeline/immediate/Immediate3D.h"
#include "tests/engine/core/pipeline/nodes/support/ImmediateCamera.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using Indices = std::vector<std::uint16_t>;

// 3D immediate mode on the engine's own pipelines (the scripted device leaves the transform to them): what reaches
// the device's 2D drawing.
class ImmediateRenderTest : public ImmediateCameraTest {
protected:
    // The list is cleared after the base set-up, so that each test counts its own draws from zero.
    void SetUp() override {
        ImmediateCameraTest::SetUp();
        TheScriptedDevice().drawn.clear();
    }

    // The vertices are kept in batch_ because immediate mode goes on pointing at the caller's
    // array while the batch is open; a local array would be gone before the draw. Success means
    // that the call returned that same array.
    bool Transform(std::vector<ObjectSpaceVertex> vertices, std::uint32_t flags = 0) {
        batch_ = std::move(vertices);
        return Immediate3DTransform(batch_.data(), static_cast<std::uint32_t>(batch_.size()), nullptr, flags) ==
               batch_.data();
    }

    static const std::vector<ScriptedDevice::Drawn>& Drawn() { return TheScriptedDevice().drawn; }

    // A zigzag of front-facing triangles at depth 1: 0 and 1 on the left, then right by 0.2 each pair.
    static std::vector<ObjectSpaceVertex> Zigzag(std::uint32_t count) {
        std::vector<ObjectSpaceVertex> vertices;
        for (std::uint32_t i = 0; i < count; ++i) {
            vertices.push_back(Vertex(0.1f + 0.2f * static_cast<float>(i / 2), (i % 2) != 0 ? 0.5f : 0.1f, 1.0f));
        }
        return vertices;
    }

    std::vector<ObjectSpaceVertex> batch_;
};

TEST_F(ImmediateRenderTest, DrawsNeedABatchAndATypeTheyCanDraw) {
    EXPECT_EQ(Immediate3DRenderVertices(PrimitiveTriangleList), 0);
    EXPECT_EQ(PendingError(), ErrorNoImmediateBatch);
    EXPECT_EQ(Immediate3DEnd(), 0);

    // The vertex count is held in 16 bits, so 0xFFFF is the largest batch and one more has to be
    // refused.
    std::vector<ObjectSpaceVertex> tooMany(0x10000, Vertex(0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Immediate3DTransform(tooMany.data(), 0x10000, nullptr, 0), nullptr) << "65536 would count 0 in 16 bits";
    EXPECT_EQ(PendingError(), ErrorTooManyVertices);
    ASSERT_EQ(Immediate3DTransform(tooMany.data(), 0xFFFF, nullptr, 0), tooMany.data());
    EXPECT_EQ(Immediate3DGetState()->vertexCount, 0xFFFF);

    ASSERT_TRUE(Transform(Zigzag(3)));
    EXPECT_EQ(Immediate3DRenderVertices(PrimitivePointList), 0);
    EXPECT_EQ(PendingError(), ErrorBadPrimitiveType);
    // Asking for the point list's pipeline is a valid question with the answer null and no error,
    // while type 7 is no primitive type and does set one. Drawing a point list is refused either
    // way.
    EXPECT_EQ(Immediate3DGetRenderPipeline(PrimitivePointList), nullptr) << "a point list has no pipeline";
    EXPECT_EQ(PendingError(), ErrorNone);
    EXPECT_EQ(Immediate3DGetRenderPipeline(7), nullptr);
    EXPECT_EQ(PendingError(), ErrorBadPrimitiveType);
    // The batch has three vertices, so index 3 is the first one outside it.
    Indices beyond{0, 1, 3};
    EXPECT_EQ(Immediate3DRenderIndexedPrimitive(PrimitiveTriangleList, beyond.data(), 3), 0)
        << "vertex 3 is not in the batch";
    EXPECT_EQ(PendingError(), ErrorMissingArgument);
    EXPECT_TRUE(Drawn().empty());

    EXPECT_EQ(Immediate3DEnd(), 1);
    EXPECT_EQ(Immediate3DRenderTriangle(0, 1, 2), 0);
    EXPECT_EQ(PendingError(), ErrorNoImmediateBatch);
}

TEST_F(ImmediateRenderTest, StripsFansAndPolylinesReachTheDeviceAsIndexedLists) {
    ASSERT_TRUE(Transform(Zigzag(5)));
    ASSERT_EQ(Immediate3DRenderVertices(PrimitiveTriangleStrip), 1);
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(Drawn()[0].type, PrimitiveTriangleList);
    // The second triangle is written 2, 1, 3 and not 1, 2, 3. A strip changes its winding with
    // each triangle, and without the swap culling would remove every other one.
    EXPECT_EQ(Drawn()[0].indices, (Indices{0, 1, 2, 2, 1, 3, 2, 3, 4}));

    ASSERT_EQ(Immediate3DRenderVertices(PrimitivePolyline), 1);
    ASSERT_EQ(Drawn().size(), 2u);
    EXPECT_EQ(Drawn()[1].type, PrimitiveLineList);
    EXPECT_EQ(Drawn()[1].indices, (Indices{0, 1, 1, 2, 2, 3, 3, 4}));

    // The fan uses vertices 7 to 10, which are replaced by the corners of a rectangle. Indices
    // that do not start at 0 show that the fan keeps the caller's numbers: 7, 8, 9 and then 7, 9,
    // 10.
    std::vector<ObjectSpaceVertex> vertices = Zigzag(11);
    vertices[7] = Vertex(0.1f, 0.1f, 1.0f);
    vertices[8] = Vertex(0.1f, 0.5f, 1.0f);
    vertices[9] = Vertex(0.3f, 0.5f, 1.0f);
    vertices[10] = Vertex(0.3f, 0.1f, 1.0f);
    ASSERT_TRUE(Transform(vertices));
    Indices fan{7, 8, 9, 10};
    ASSERT_EQ(Immediate3DRenderIndexedPrimitive(PrimitiveTriangleFan, fan.data(), 4), 1);
    ASSERT_EQ(Drawn().size(), 3u);
    EXPECT_EQ(Drawn()[2].indices, (Indices{7, 8, 9, 7, 9, 10}));
    EXPECT_EQ(fan, (Indices{7, 8, 9, 10})) << "the caller's array stays as it was";

    Indices two{0, 1};
    // A strip needs three indices and a polyline two. One fewer is no error: the call returns 1
    // and the device sees nothing.
    EXPECT_EQ(Immediate3DRenderIndexedPrimitive(PrimitiveTriangleStrip, two.data(), 2), 1);
    EXPECT_EQ(Immediate3DRenderIndexedPrimitive(PrimitivePolyline, two.data(), 1), 1);
    EXPECT_EQ(Drawn().size(), 3u) << "too few indices for one primitive draw nothing";
}

TEST_F(ImmediateRenderTest, ALineSentDownTheTrianglePipelineIsRefusedBeforeAnyTriangleIsRead) {
    // Setting a pipeline returns the one now in use, which is how this and the reset at the end
    // are checked.
    ASSERT_EQ(
        Immediate3DSetRenderPipeline(Immediate3DGetDefaultRenderPipeline(PrimitiveTriangleList), PrimitiveLineList),
        Immediate3DGetDefaultRenderPipeline(PrimitiveTriangleList));
    ASSERT_TRUE(Transform(Zigzag(2)));
    EXPECT_EQ(Immediate3DRenderPrimitive(0, 1), 0);
    EXPECT_EQ(PendingError(), ErrorBadPrimitiveType);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(Immediate3DSetRenderPipeline(nullptr, PrimitiveLineList),
              Immediate3DGetDefaultRenderPipeline(PrimitiveLineList))
        << "without a device's pipeline the engine's comes back";
}

TEST_F(ImmediateRenderTest, ListsAreCutToWholePrimitives) {
    ASSERT_TRUE(Transform(Zigzag(8)));
    // Eight indices hold two triangles and two left over, and five hold two lines and one left
    // over. The rest is dropped without an error.
    Indices eight{0, 1, 2, 2, 1, 3, 4, 5};
    ASSERT_EQ(Immediate3DRenderIndexedPrimitive(PrimitiveTriangleList, eight.data(), 8), 1);
    Indices five{0, 1, 2, 3, 4};
    ASSERT_EQ(Immediate3DRenderIndexedPrimitive(PrimitiveLineList, five.data(), 5), 1);
    ASSERT_EQ(Drawn().size(), 2u);
    EXPECT_EQ(Drawn()[0].indices, (Indices{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(Drawn()[1].indices, (Indices{0, 1, 2, 3}));
    ASSERT_EQ(Immediate3DRenderPrimitive(4, 5), 1);
    EXPECT_EQ(Drawn().back().indices, (Indices{4, 5}));
}

TEST_F(ImmediateRenderTest, CullingRemovesTrianglesFacingAwayAndMovesTheLastIntoTheirPlace) {
    ASSERT_TRUE(Transform(Zigzag(5)));
    // Triangle 0 turned round; 1 and 2 face the viewer.
    Indices list{1, 0, 2, 2, 1, 3, 2, 3, 4};
    ASSERT_EQ(Immediate3DRenderIndexedPrimitive(PrimitiveTriangleList, list.data(), 9), 1);
    ASSERT_EQ(Drawn().size(), 1u);
    // The removed triangle was first, so the last one, 2, 3, 4, takes its place and 2, 1, 3 stays
    // second. Culling therefore does not keep the order of triangles.
    EXPECT_EQ(Drawn()[0].indices, (Indices{2, 3, 4, 2, 1, 3}));

    // A degenerate triangle has no area: perspective culling removes it, parallel culling keeps it.
    TheScriptedDevice().drawn.clear();
    std::vector<ObjectSpaceVertex> line{Vertex(0.25f, 0.25f, 1.0f), Vertex(0.5f, 0.5f, 1.0f),
                                        Vertex(0.75f, 0.75f, 1.0f)};
    ASSERT_TRUE(Transform(line));
    ASSERT_EQ(Immediate3DRenderVertices(PrimitiveTriangleList), 1);
    EXPECT_TRUE(Drawn().empty());
    SetProjection(CameraParallel);
    // The batch is transformed again because the projection has changed since the last transform.
    ASSERT_TRUE(Transform(line));
    ASSERT_EQ(Immediate3DRenderVertices(PrimitiveTriangleList), 1);
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(Drawn()[0].indices, (Indices{0, 1, 2}));
}

TEST_F(ImmediateRenderTest, AVertexBehindTheNearPlaneGivesTwoTrianglesWithNewVerticesOnIt) {
    // Corner 1 lies behind the near plane (0.5): the quadrilateral left is a fan of two triangles.
    ASSERT_TRUE(Transform({Vertex(0.2f, 0.2f, 1.0f), Vertex(0.05f, 0.1f, 0.25f), Vertex(0.6f, 0.2f, 1.0f)}));
    ASSERT_EQ(Immediate3DRenderVertices(PrimitiveTriangleList), 1);
    ASSERT_EQ(Drawn().size(), 1u);
    const auto& drawn = Drawn()[0];
    ASSERT_EQ(drawn.indices.size(), 6u);
    ASSERT_EQ(drawn.vertices.size(), 5u) << "two vertices made on the near plane";
    // Clipping starts from the last corner's edge: (2, 0, 3) takes the triangle's place, (2, 3, 4) follows.
    EXPECT_EQ(drawn.indices, (Indices{2, 0, 3, 2, 3, 4}));
    for (std::uint16_t made : {std::uint16_t{3}, std::uint16_t{4}}) {
        const ScreenVertex& v = drawn.vertices[made];
        EXPECT_EQ(v.z, Immediate2DGetNearScreenZ());
        // On the near plane the depth is 0.5, so recipW is 2.
        EXPECT_FLOAT_EQ(v.recipW, 1.0f / kNear);
    }
    // The edge from corner 0 (0.2, 0.2, 1) to corner 1 meets z = 0.5 two thirds of the way: (0.1, 0.133, 0.5).
    const ScreenVertex& first = drawn.vertices[3];
    // Screen x is the offset plus the width times x / z. Here that is 0.1 / 0.5, a fifth of the
    // width.
    EXPECT_NEAR(first.x, kXOffset + kWidth * 0.1f / 0.5f, 1e-3f);
}

// The third corner has x 1.5 at depth 1, beyond the right edge at 1. Both new vertices are
// compared exactly, not within a tolerance, so that rounding cannot push them past the edge.
TEST_F(ImmediateRenderTest, VerticesMadeOnTheRightEdgeLandExactlyOnIt) {
    ASSERT_TRUE(Transform({Vertex(0.5f, 0.2f, 1.0f), Vertex(0.5f, 0.6f, 1.0f), Vertex(1.5f, 0.3f, 1.0f)}));
    ASSERT_EQ(Immediate3DRenderVertices(PrimitiveTriangleList), 1);
    ASSERT_EQ(Drawn().size(), 1u);
    const auto& drawn = Drawn()[0];
    ASSERT_EQ(drawn.vertices.size(), 5u);
    EXPECT_EQ(drawn.indices.size(), 6u);
    for (std::size_t made : {3, 4}) {
        EXPECT_EQ(drawn.vertices[made].x, kXOffset + kWidth) << made;
    }
}

TEST_F(ImmediateRenderTest, BatchesWhollyBeyondTheFarPlaneDrawNothingAndLinesCrossingItAreShortened) {
    ASSERT_TRUE(Transform({Vertex(0.5f, 0.5f, 150.0f), Vertex(0.4f, 0.4f, 120.0f), Vertex(0.6f, 0.4f, 130.0f)}));
    // Drawing a batch that lies wholly outside still counts as a success and returns 1.
    EXPECT_EQ(Immediate3DRenderVertices(PrimitiveTriangleList), 1);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(Immediate3DGetState()->vertices, batch_.data()) << "the batch stays open with nothing stashed";

    // In each line the first end is inside and the second beyond the far plane, so both are
    // shortened and neither is dropped.
    ASSERT_TRUE(Transform({Vertex(10.0f, 10.0f, 50.0f), Vertex(20.0f, 20.0f, 150.0f), Vertex(30.0f, 10.0f, 60.0f),
                           Vertex(30.0f, 40.0f, 200.0f)}));
    ASSERT_EQ(Immediate3DRenderVertices(PrimitiveLineList), 1);
    ASSERT_EQ(Drawn().size(), 1u);
    const auto& drawn = Drawn()[0];
    ASSERT_EQ(drawn.indices.size(), 4u) << "both lines are kept";
    for (std::uint16_t index : drawn.indices) {
        const ScreenVertex& v = drawn.vertices[index];
        EXPECT_LE(v.z, Immediate2DGetFarScreenZ());
    }
    // The new end is written before the one that was kept, so the first index names the vertex on
    // the far plane and the second is the original vertex 0.
    EXPECT_EQ(drawn.vertices[drawn.indices[0]].z, Immediate2DGetFarScreenZ()) << "the line comes out reversed";
    EXPECT_EQ(drawn.indices[1], 0);
}

TEST_F(ImmediateRenderTest, ASecondTransformReplacesTheBatch) {
    ASSERT_TRUE(Transform(Zigzag(3)));
    std::vector<ObjectSpaceVertex> second = Zigzag(4);
    // There is no Immediate3DEnd in between: the new batch simply takes over, and the draw below
    // sees four vertices and not three.
    ASSERT_EQ(Immediate3DTransform(second.data(), 4, nullptr, 0), second.data());
    ASSERT_EQ(Immediate3DRenderVertices(PrimitiveTriangleStrip), 1);
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(Drawn()[0].vertices.size(), 4u);
    EXPECT_EQ(Immediate3DEnd(), 1);
    // Ending the batch lets go of the caller's array, so it may be freed from here on.
    EXPECT_EQ(Immediate3DGetState()->vertices, nullptr);
}

} // namespace
} // namespace enginetest
