#include "engine/core/base/EngineInstance.h"
#include "engine/core/pipeline/immediate/Immediate3D.h"
#include "tests/engine/core/device/support/CameraRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kLit = 0xFFFFFF;
constexpr std::uint32_t kGreen = 0xFF00FF00;

ObjectSpaceVertex Vertex(float x, float y, float z, std::uint32_t color) {
    return {{x, y, z}, {0.0f, 0.0f, 0.0f}, color, 0.0f, 0.0f, 0.0f, 0.0f};
}

// The camera of the game at the origin looking along +z: a world point (x, y, z) lands at
// (512 - 512 x / z, 384 - 384 y / z).
class Immediate3DGlTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen)); }
    void TearDown() override {
        if (engineInstance != nullptr && engineInstance->currentCamera != nullptr) {
            rig_.End();
        }
        rig_.Stop();
    }

    // The engine's own pipelines in place of the device's.
    static void UseEnginePipelines() {
        Immediate3DSetTransformPipeline(Immediate3DGetDefaultTransformPipeline());
        for (std::uint32_t type = PrimitiveLineList; type <= PrimitiveTriangleFan; ++type) {
            Immediate3DSetRenderPipeline(Immediate3DGetDefaultRenderPipeline(type), type);
        }
    }

    // A frame of a line across the middle and the triangles given, drawn through the current pipelines.
    std::vector<std::uint32_t> DrawFrame(std::vector<ObjectSpaceVertex> triangles) {
        EXPECT_TRUE(rig_.Begin());
        std::vector<ObjectSpaceVertex> line{Vertex(-2.0f, -0.05f, 10.0f, kWhite), Vertex(2.0f, -0.05f, 10.0f, kWhite)};
        EXPECT_NE(Immediate3DTransform(line.data(), 2, nullptr, Immediate3DTextured), nullptr);
        EXPECT_EQ(Immediate3DRenderPrimitive(0, 1), 1);
        EXPECT_EQ(Immediate3DEnd(), 1);
        if (!triangles.empty()) {
            EXPECT_NE(Immediate3DTransform(triangles.data(), static_cast<std::uint32_t>(triangles.size()), nullptr, 0),
                      nullptr);
            EXPECT_EQ(Immediate3DRenderVertices(PrimitiveTriangleList), 1);
            EXPECT_EQ(Immediate3DEnd(), 1);
        }
        EXPECT_TRUE(rig_.End());
        return rig_.Pixels();
    }

    static bool LitInColumn(const std::vector<std::uint32_t>& pixels, std::int32_t x, std::int32_t y0,
                            std::int32_t y1) {
        for (std::int32_t y = y0; y <= y1; ++y) {
            if (PixelAt(pixels, x, y) == kLit) {
                return true;
            }
        }
        return false;
    }

    CameraRig rig_;
};

TEST_F(Immediate3DGlTest, TheGamesOneLineDrawsThroughTheDevicePipelines) {
    ASSERT_NE(Immediate3DGetTransformPipeline(), Immediate3DGetDefaultTransformPipeline())
        << "the device's pipelines are the ones in use";
    const std::vector<std::uint32_t> pixels = DrawFrame({});
    // From (-2, -0.05, 10) to (2, -0.05, 10): x from 614 to 410 on row 386.
    for (std::int32_t x : {420, 512, 600}) {
        EXPECT_TRUE(LitInColumn(pixels, x, 385, 387)) << x;
    }
    EXPECT_EQ(PixelAt(pixels, 512, 300), kBlack);
    EXPECT_EQ(PixelAt(pixels, 380, 386), kBlack) << "the line ends at x 410";
    EXPECT_EQ(PixelAt(pixels, 640, 386), kBlack) << "and at x 614";
}

TEST_F(Immediate3DGlTest, TheEnginesPipelinesDrawWhatTheDevicesDraw) {
    // A triangle wholly inside, and one whose top corner lies behind the near plane (0.5): the engine clips it in
    // its own nodes, the device in its own.
    const std::vector<ObjectSpaceVertex> triangles{
        Vertex(3.0f, -2.0f, 10.0f, kGreen), Vertex(-3.0f, -2.0f, 10.0f, kGreen), Vertex(0.0f, -1.0f, 10.0f, kGreen),
        Vertex(-1.0f, 0.5f, 8.0f, kGreen),  Vertex(-3.0f, 0.5f, 8.0f, kGreen),   Vertex(-2.0f, 0.2f, 0.3f, kGreen)};
    const std::vector<std::uint32_t> device = DrawFrame(triangles);
    UseEnginePipelines();
    const std::vector<std::uint32_t> engine = DrawFrame(triangles);

    std::int32_t lit = 0;
    std::int32_t different = 0;
    for (std::size_t i = 0; i < device.size(); ++i) {
        lit += device[i] != kBlack ? 1 : 0;
        different += device[i] != engine[i] ? 1 : 0;
    }
    EXPECT_GT(lit, 5000) << "both triangles and the line are on screen";
    EXPECT_LT(different, lit / 100) << "only edge pixels may differ";
    EXPECT_EQ(PixelAt(device, 512, 450), 0x00FF00u);
    EXPECT_EQ(PixelAt(engine, 512, 450), 0x00FF00u);
    // Just above the near-crossing triangle's edge from (-1, 0.5, 8) to (-3, 0.5, 8).
    EXPECT_EQ(PixelAt(device, 690, 357), 0x00FF00u);
    EXPECT_EQ(PixelAt(engine, 690, 357), 0x00FF00u);
}

} // namespace
} // namespace enginetest
