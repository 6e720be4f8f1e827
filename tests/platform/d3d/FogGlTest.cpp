#include "D3dTestSupport.h"

#include "platform/d3d/TransformState.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

namespace platform::d3d {
namespace {

using testing::ColourNear;
using testing::DeviceTest;

// Position, colour and one coordinate set: the sky's vertices.
struct SkyVertex {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};
constexpr uint32_t kSkyFvf = Fvf::Xyz | Fvf::Diffuse | Fvf::Tex1;

constexpr uint32_t kFogColour = 0xFF0000FF;

uint32_t Bits(float value) {
    return std::bit_cast<uint32_t>(value);
}

// White drawn through blue fog: red and green show how much of the colour is left.
uint32_t Fogged(float factor) {
    const uint32_t level = static_cast<uint32_t>(std::lround(factor * 255.0f));
    return level << 16 | level << 8 | 0xFF;
}

class FogTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        UseScreenDrawing();
        SetStage(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
        SetStage(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
        Set(RenderState::FogEnable, 1);
        Set(RenderState::FogColor, kFogColour);
        Clear(0);
    }

    // A white square around (x, y) at eye depth `z` (x and y in eye units).
    void DrawSquare(float x, float y, float z, float half) {
        const SkyVertex square[] = {{x - half, y + half, z, 0xFFFFFFFF, 0, 0},
                                    {x + half, y + half, z, 0xFFFFFFFF, 0, 0},
                                    {x - half, y - half, z, 0xFFFFFFFF, 0, 0},
                                    {x + half, y - half, z, 0xFFFFFFFF, 0, 0}};
        ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, kSkyFvf, square, 4, 0), Results::Ok);
    }

    void SetLinear(float start, float end) {
        Set(RenderState::FogStart, Bits(start));
        Set(RenderState::FogEnd, Bits(end));
    }
};

TEST_F(FogTest, VertexFogTakesScreenVerticesSpecularAlphaAndEyeDepthOtherwise) {
    // Screen vertices: the factor is the specular alpha.
    uint32_t cell = 0;
    for (const uint32_t alpha : {0x00u, 0x80u, 0xFFu}) {
        float left = 0.0f;
        float top = 0.0f;
        Cell(cell++, left, top);
        DrawQuad(testing::LitQuad(left, top, left + 6, top + 6, 0xFFFFFFFF, alpha << 24));
    }
    // Untransformed vertices: linear in eye depth from 2 to 6, through a parallel projection of x and y from -2 to
    // 2 and depth 0 to 10.
    ASSERT_EQ(device_->SetTransform(TransformState::Projection, testing::ParallelProjection()), Results::Ok);
    Set(RenderState::FogVertexMode, FogMode::Linear);
    SetLinear(2.0f, 6.0f);
    DrawSquare(-1.0f, 0.0f, 4.0f, 0.1f);
    DrawSquare(0.0f, 0.0f, 5.0f, 0.1f);
    // Range fog measures the distance from the eye, here sqrt(1.5^2 + 1.5^2 + 3^2) instead of the depth 3.
    Set(RenderState::RangeFogEnable, 1);
    DrawSquare(1.5f, -1.5f, 3.0f, 0.1f);
    Set(RenderState::RangeFogEnable, 0);

    const std::vector<uint32_t> pixels = Pixels();
    EXPECT_TRUE(ColourNear(CellPixel(pixels, 0), Fogged(0.0f), 1));
    EXPECT_TRUE(ColourNear(CellPixel(pixels, 1), Fogged(128.0f / 255.0f), 1));
    EXPECT_TRUE(ColourNear(CellPixel(pixels, 2), Fogged(1.0f), 1));
    EXPECT_TRUE(ColourNear(At(pixels, 32, 64), Fogged(0.5f), 1)) << "depth 4";
    EXPECT_TRUE(ColourNear(At(pixels, 64, 64), Fogged(0.25f), 1)) << "depth 5";
    EXPECT_TRUE(ColourNear(At(pixels, 112, 112), Fogged((6.0f - std::sqrt(13.5f)) / 4.0f), 2)) << "range";
}

TEST_F(FogTest, TableFogFollowsEyeDepthThroughThePerspectiveAndZOtherwise) {
    // A perspective projection with near 1 and far 100, whose w is the eye depth.
    Matrix perspective;
    perspective.m[0][0] = 1.0f;
    perspective.m[1][1] = 1.0f;
    perspective.m[2][2] = 100.0f / 99.0f;
    perspective.m[2][3] = 1.0f;
    perspective.m[3][2] = -100.0f / 99.0f;
    ASSERT_EQ(device_->SetTransform(TransformState::Projection, perspective), Results::Ok);
    SetLinear(2.0f, 6.0f);
    Set(RenderState::FogDensity, Bits(0.2f));
    // At eye depth 4, x and y of +-1 cover a quarter of the target; the squares sit in its three rows.
    const float rows[] = {2.0f, 0.0f, -2.0f};
    const uint32_t modes[] = {FogMode::Linear, FogMode::Exp, FogMode::Exp2};
    for (int i = 0; i < 3; ++i) {
        Set(RenderState::FogTableMode, modes[i]);
        DrawSquare(-2.0f, rows[i], 4.0f, 0.4f);
    }
    // Screen vertices at 1 / rhw = 4 under the same projection.
    Set(RenderState::FogTableMode, FogMode::Linear);
    DrawQuad(testing::Quad(96, 56, 104, 64, 0xFFFFFFFF, 0.5f));
    std::vector<testing::ScreenVertex> far = testing::Quad(96, 56, 104, 64, 0xFFFFFFFF, 0.5f);
    for (testing::ScreenVertex& vertex : far) {
        vertex.rhw = 0.25f;
        vertex.y += 16.0f;
    }
    DrawQuad(far);
    // Without a w-based projection the depth is z: 0.5 half-way between 0.25 and 0.75.
    ASSERT_EQ(device_->SetTransform(TransformState::Projection, testing::ParallelProjection()), Results::Ok);
    SetLinear(0.25f, 0.75f);
    DrawSquare(1.5f, -1.5f, 5.0f, 0.2f);

    const std::vector<uint32_t> pixels = Pixels();
    EXPECT_TRUE(ColourNear(At(pixels, 32, 32), Fogged(0.5f), 1)) << "linear";
    EXPECT_TRUE(ColourNear(At(pixels, 32, 64), Fogged(std::exp(-0.8f)), 1)) << "exponential";
    EXPECT_TRUE(ColourNear(At(pixels, 32, 96), Fogged(std::exp(-0.64f)), 1)) << "exponential squared";
    EXPECT_TRUE(ColourNear(At(pixels, 100, 60), Fogged(1.0f), 1)) << "screen vertex at depth 1";
    EXPECT_TRUE(ColourNear(At(pixels, 100, 76), Fogged(0.5f), 1)) << "screen vertex at depth 4";
    EXPECT_TRUE(ColourNear(At(pixels, 112, 112), Fogged(0.5f), 1)) << "z-based";
}

} // namespace
} // namespace platform::d3d
