/*
 * Checks clipping against one plane at a time. An interpolator makes the vertex where an edge
 * meets its plane, and the polygon and line clippers call it for each edge that crosses. Vertices
 * live in two parallel arrays, camera space and screen space, and a ring of indices with a start
 * and an end says which of them form the shape. New vertices are appended to both arrays, and the
 * clipped shape is written to the ring behind the old one.
 */
#include "engine/core/pipeline/nodes/ClipPlane.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using namespace engine;

constexpr float kNear = 0.5f;
constexpr float kFar = 100.0f;

// Camera and screen vertices with room for a few more, as clipping finds them.
class ClipPlaneTest : public testing::Test {
protected:
    void SetUp() override { ClipSetDepthRange(kNear, kFar); }

    // Both arrays are filled at the same index and both clusters get the same used count, since
    // clipping addresses the two forms of a vertex with one index. There is no bounds check, so a
    // test may add at most kRoom vertices.
    void Add(Vector3 position, std::uint8_t flags, std::uint32_t diffuse = 0xFFFFFFFF) {
        CameraSpaceVertex camera{};
        camera.position = position;
        camera.clipFlags = flags;
        cameras_[used_] = camera;
        screens_[used_] = {};
        screens_[used_].diffuse = diffuse;
        ++used_;
        cameraCluster_.used = screenCluster_.used = used_;
    }

    static Cluster ClusterOf(void* data, std::uint32_t stride, std::uint32_t allocated) {
        return {ClusterHasData, static_cast<std::uint16_t>(stride), data, data, allocated, 0, nullptr, 0};
    }

    static constexpr std::uint32_t kRoom = 8;
    // The arrays have to be declared before the clusters: members are initialised in this order,
    // and the clusters take the arrays' data pointers. For the same reason the arrays must not be
    // resized later.
    std::vector<CameraSpaceVertex> cameras_ = std::vector<CameraSpaceVertex>(kRoom);
    std::vector<ScreenSpaceVertex> screens_ = std::vector<ScreenSpaceVertex>(kRoom);
    Cluster cameraCluster_ = ClusterOf(cameras_.data(), sizeof(CameraSpaceVertex), kRoom);
    Cluster screenCluster_ = ClusterOf(screens_.data(), sizeof(ScreenSpaceVertex), kRoom);
    std::uint32_t used_ = 0;
};

TEST_F(ClipPlaneTest, ANewVertexTakesEachColourByteOnItsOwnRoundedDown) {
    Add({0.1f, 0.1f, 0.0f}, ClipNear, 0xFFFF0000);
    Add({0.1f, 0.1f, 1.0f}, 0, 0xFF000000);
    CameraSpaceVertex made{};
    ScreenSpaceVertex madeScreen{};
    // Depth runs from 0 to 1 and the near plane is at 0.5, so the new vertex lies halfway.
    const float t = ClipInterpolators(true)[ClipPlaneNear](&made, &cameras_[0], &cameras_[1], &madeScreen, &screens_[0],
                                                           &screens_[1]);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_EQ(madeScreen.diffuse, 0xFF7F0000u) << "255 + floor(-255 x 128 / 256) = 127, alpha untouched";
    EXPECT_EQ(made.position.z, kNear);
    EXPECT_EQ(made.clipFlags, ClipNear);
}

// The outside vertex is passed first. For ClipPlaneXAbove x goes from 3 to 0.5 and must stop at 1,
// which is 2 / 2.5 = 0.8 of the way. The new vertex carries the outside vertex's flags, including
// those of other planes, as the last row shows.
TEST_F(ClipPlaneTest, APlaneEachInterpolatorPutsItsVertexOn) {
    struct Case {
        ClipPlaneIndex plane;
        bool perspective;
        Vector3 outside;
        std::uint8_t outsideFlags;
        Vector3 expected;
        std::uint8_t flags;
    };
    const Case cases[] = {
        {ClipPlaneFar, true, {0.5f, 0.5f, 300.0f}, ClipFar, {0.5f, 0.5f, kFar}, ClipFar},
        {ClipPlaneXAbove, true, {3.0f, 0.5f, 1.0f}, ClipXAbove, {1.0f, 0.5f, 1.0f}, ClipXAbove},
        {ClipPlaneYBelow, true, {0.5f, -1.0f, 1.0f}, ClipYBelow, {0.5f, 0.0f, 1.0f}, ClipYBelow},
        {ClipPlaneYAbove, false, {0.5f, 3.0f, 1.0f}, ClipYAbove, {0.5f, 1.0f, 1.0f}, ClipYAbove},
        {ClipPlaneXBelow, false, {-1.0f, 0.5f, 1.0f}, ClipXBelow | ClipFar, {0.0f, 0.5f, 1.0f}, ClipXBelow | ClipFar},
    };
    for (const Case& c : cases) {
        // Starting again at index 0 overwrites the last case's vertices, so the calls below can
        // name 0 and 1 each time.
        used_ = 0;
        Add(c.outside, c.outsideFlags);
        Add({0.5f, 0.5f, 1.0f}, 0);
        CameraSpaceVertex made{};
        ScreenSpaceVertex madeScreen{};
        ClipInterpolators(c.perspective)[c.plane](&made, &cameras_[0], &cameras_[1], &madeScreen, &screens_[0],
                                                  &screens_[1]);
        EXPECT_NEAR(made.position.x, c.expected.x, 1e-5f) << c.plane;
        EXPECT_NEAR(made.position.y, c.expected.y, 1e-5f) << c.plane;
        EXPECT_NEAR(made.position.z, c.expected.z, 1e-4f) << c.plane;
        EXPECT_EQ(made.clipFlags, c.flags) << c.plane;
    }
}

TEST_F(ClipPlaneTest, ATriangleInsideStaysWholeAndOneCornerBeyondGivesAQuadrilateral) {
    Add({0.2f, 0.2f, 1.0f}, 0);
    Add({0.6f, 0.2f, 1.0f}, 0);
    Add({0.4f, 0.6f, 1.0f}, 0);
    std::uint16_t ring[kClipRingSize] = {0, 1, 2};
    std::uint32_t start = 0;
    std::uint32_t end = 3;
    const ClipInterpolator near = ClipInterpolators(true)[ClipPlaneNear];
    EXPECT_EQ(ClipPolygonAgainstPlane(&cameraCluster_, &screenCluster_, nullptr, ring, &start, &end, ClipNear, near),
              3u);
    EXPECT_EQ(cameraCluster_.used, 3u) << "no vertex made";

    // The flag is set by hand along with the depth, because the clipper is told which flag marks a
    // vertex as outside.
    cameras_[1].position.z = 0.25f;
    cameras_[1].clipFlags = ClipNear;
    start = 0;
    end = 3;
    ring[0] = 0;
    ring[1] = 1;
    ring[2] = 2;
    std::vector<ClipInterpolant> records(kRoom);
    Cluster interpolants{ClusterHasData, sizeof(ClipInterpolant), records.data(), records.data(), kRoom, 0, nullptr, 0};
    EXPECT_EQ(
        ClipPolygonAgainstPlane(&cameraCluster_, &screenCluster_, &interpolants, ring, &start, &end, ClipNear, near),
        4u);
    // Two edges meet corner 1, and each gives one new vertex: 3 + 2 = 5.
    EXPECT_EQ(cameraCluster_.used, 5u);
    // The result follows the old ring entries 0 to 2, so it starts at 3 and its four corners end
    // before 7.
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 7u);
    EXPECT_EQ(interpolants.used, 2u);
    EXPECT_EQ(records[0].newVertex, 3);
    EXPECT_EQ(records[0].outsideVertex, 1) << "the outside vertex comes first";
    EXPECT_EQ(records[0].insideVertex, 0);
}

TEST_F(ClipPlaneTest, ALineCrossingAPlaneComesOutReversed) {
    Add({0.5f, 0.5f, 1.0f}, 0);
    Add({0.5f, 0.5f, 200.0f}, ClipFar);
    std::uint16_t ring[kClipRingSize] = {0, 1};
    std::uint32_t start = 0;
    std::uint32_t end = 2;
    EXPECT_EQ(ClipLineAgainstPlane(&cameraCluster_, &screenCluster_, ring, &start, &end, ClipFar,
                                   ClipInterpolators(true)[ClipPlaneFar]),
              2u);
    EXPECT_EQ(ring[start], 2) << "the new end first";
    EXPECT_EQ(ring[start + 1], 0);
    EXPECT_EQ(cameras_[2].position.z, kFar);

    // Full arrays drop the line rather than write past them.
    cameraCluster_.allocated = cameraCluster_.used;
    start = 0;
    end = 2;
    ring[0] = 0;
    ring[1] = 1;
    EXPECT_EQ(ClipLineAgainstPlane(&cameraCluster_, &screenCluster_, ring, &start, &end, ClipFar,
                                   ClipInterpolators(true)[ClipPlaneFar]),
              0u);
}

} // namespace
} // namespace enginetest
