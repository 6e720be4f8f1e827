#include "D3dTestSupport.h"

#include "platform/d3d/TransformState.h"
#include "platform/d3d/VertexBuffer.h"
#include "platform/window/Gl.h"

#include <gtest/gtest.h>

#include <cstring>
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

// A vertex buffer lives on the Direct3D object's side and outlives the device that drew it; the next device's
// indices go to buffers of its own, which OpenGL may give the names of the old device's.
TEST_F(DeviceRestartTest, AVertexBufferDrawnIndexedByOneDeviceDrawsIndexedByTheNext) {
    Ref<VertexBuffer> buffer;
    ASSERT_EQ(direct3D_->CreateVertexBuffer({0, testing::kScreenFvf, 8}, buffer, 0), Results::Ok);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(ddraw::LockFlag::WriteOnly, &data, nullptr), Results::Ok);
    std::vector<testing::ScreenVertex> vertices = Quad(0, 0, 8, 8, kRed);
    const std::vector<testing::ScreenVertex> second = Quad(16, 0, 24, 8, kBlue);
    vertices.insert(vertices.end(), second.begin(), second.end());
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(testing::ScreenVertex));
    ASSERT_EQ(buffer->Unlock(), Results::Ok);
    const auto draw = [&](std::vector<uint16_t> indices) {
        ASSERT_EQ(device_->DrawIndexedPrimitiveVB(PrimitiveType::TriangleList, buffer.Get(), 0, 8, indices.data(),
                                                  static_cast<uint32_t>(indices.size()), 0),
                  Results::Ok);
    };

    UseScreenDrawing();
    Clear(kGrey);
    draw({0, 1, 2, 2, 1, 3});
    EXPECT_EQ(At(Pixels(), 4, 4), kRed & 0xFFFFFF);
    ASSERT_NO_FATAL_FAILURE(Restart());
    UseScreenDrawing();
    Clear(kGrey);
    draw({4, 5, 6, 6, 5, 7});
    const std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(At(pixels, 20, 4), kBlue & 0xFFFFFF) << "the new device's indices";
    EXPECT_EQ(At(pixels, 4, 4), kGrey & 0xFFFFFF);
}

} // namespace
} // namespace platform::d3d
