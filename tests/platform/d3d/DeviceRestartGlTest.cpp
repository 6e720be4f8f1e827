#include "D3dTestSupport.h"

#include "platform/d3d/TransformState.h"
#include "platform/window/Gl.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::d3d {
namespace {

using ddraw::PixelLayout;
using ddraw::Ref;
using ddraw::Surface;
using testing::DeviceTest;
using testing::Quad;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGrey = 0xFF404040;

// A device released while its program is still in use, and a new one made on the same window: what the engine does
// when it stops and starts its device or changes the video mode.
class DeviceRestartTest : public DeviceTest {
protected:
    // Releases the device and its Direct3D object with the device's last program still bound, then makes new ones
    // drawing into a new target.
    void Restart() {
        device_.Reset();
        direct3D_.Reset();
        ASSERT_NO_FATAL_FAILURE(OpenDevice(PixelLayout::X8R8G8B8, PixelLayout::X8D24));
    }

    // A lit, transformed triangle list: a program of its own, unlike the screen quads'.
    void DrawLitSquare(float half, uint32_t colour) {
        ASSERT_EQ(device_->SetTransform(TransformState::Projection, testing::ParallelProjection()), Results::Ok);
        Set(RenderState::ZEnable, ZBufferType::True);
        Set(RenderState::CullMode, Cull::None);
        Set(RenderState::Lighting, 0);
        const std::vector<testing::WorldVertex> corners{
            {-half, -half, 5.0f, 0, 0, -1, colour, 0, 0, 0, 0},
            {half, -half, 5.0f, 0, 0, -1, colour, 1, 0, 1, 0},
            {-half, half, 5.0f, 0, 0, -1, colour, 0, 1, 0, 1},
            {half, half, 5.0f, 0, 0, -1, colour, 1, 1, 1, 1},
        };
        ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, testing::kWorldFvf, corners.data(), 4, 0),
                  Results::Ok);
    }
};

TEST_F(DeviceRestartTest, ANewDeviceOnTheSameWindowMakesSurfacesAndDraws) {
    UseScreenDrawing();
    Clear(kGrey);
    DrawQuad(Quad(0, 0, 16, 16, kRed));
    ASSERT_EQ(device_->EndScene(), Results::Ok);

    ASSERT_NO_FATAL_FAILURE(Restart());
    // The first draw makes the new device's programs, which must find no name of the old device's still bound;
    // surfaces made after it must still come.
    UseScreenDrawing();
    Clear(kGrey);
    DrawQuad(Quad(0, 0, 16, 16, kBlue));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (const PixelLayout layout : {PixelLayout::X8R8G8B8, PixelLayout::R5G6B5, PixelLayout::X8D24}) {
        const uint32_t caps = layout == PixelLayout::X8D24 ? ddraw::SurfaceCap::ZBuffer : ddraw::SurfaceCap::Device3D;
        Ref<Surface> surface;
        EXPECT_EQ(directDraw_->CreateSurface(ddraw::testing::Describe(kSize, kSize, layout, caps), surface),
                  Results::Ok)
            << static_cast<int>(layout);
    }
    Ref<Surface> texture = MakeTexture(2, 2, {kRed, kBlue, kBlue, kRed});
    ASSERT_TRUE(texture);
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Results::Ok);
    SetStage(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
    SetStage(0, TextureStageState::ColorArg1, TextureArg::Texture);
    DrawQuad(Quad(20, 4, 22, 6, 0xFFFFFFFF));
    ASSERT_EQ(device_->SetTexture(0, nullptr), Results::Ok);
    SetStage(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
    SetStage(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
    DrawLitSquare(1.0f, kRed);

    const std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(At(pixels, 8, 8), kBlue & 0xFFFFFF);
    EXPECT_EQ(At(pixels, 20, 4), kRed & 0xFFFFFF);
    EXPECT_EQ(At(pixels, 21, 4), kBlue & 0xFFFFFF);
    EXPECT_EQ(At(pixels, 20, 5), kBlue & 0xFFFFFF);
    EXPECT_EQ(At(pixels, 21, 5), kRed & 0xFFFFFF);
    // The parallel projection maps -1..1 onto the middle half of the target.
    EXPECT_EQ(At(pixels, kSize / 2, kSize / 2), kRed & 0xFFFFFF);
    EXPECT_EQ(At(pixels, kSize - 4, kSize / 2), kGrey & 0xFFFFFF);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Again and again, each device drawing with programs of its own before it goes.
TEST_F(DeviceRestartTest, RestartsOneAfterAnotherEachDrawAgain) {
    for (int round = 0; round < 3; ++round) {
        Clear(kGrey);
        DrawLitSquare(1.0f, round % 2 == 0 ? kRed : kBlue);
        UseScreenDrawing();
        DrawQuad(Quad(0, 0, 8, 8, kBlue));
        const std::vector<uint32_t> pixels = Pixels();
        EXPECT_EQ(At(pixels, kSize / 2, kSize / 2), (round % 2 == 0 ? kRed : kBlue) & 0xFFFFFF) << round;
        EXPECT_EQ(At(pixels, 4, 4), kBlue & 0xFFFFFF) << round;
        ASSERT_NO_FATAL_FAILURE(Restart()) << round;
    }
}

} // namespace
} // namespace platform::d3d
