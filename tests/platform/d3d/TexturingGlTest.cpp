#include "D3dTestSupport.h"

#include <gtest/gtest.h>

namespace platform::d3d {
namespace {

using ddraw::Ref;
using ddraw::Surface;
using testing::ColourNear;
using testing::DeviceTest;
using testing::Quad;

class TexturingTest : public DeviceTest {};

TEST_F(TexturingTest, ScreenQuadMapsEveryTexelOntoOnePixel) {
    UseScreenDrawing();
    // Distinct texels, so that any blend of neighbours shows.
    std::vector<uint32_t> texels;
    for (uint32_t i = 0; i < 16; ++i) {
        texels.push_back(0xFF000000 | (i * 16) << 16 | (255 - i * 16) << 8 | (i * 7));
    }
    Ref<Surface> texture = MakeTexture(4, 4, texels);
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Results::Ok);
    SetStage(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
    SetStage(0, TextureStageState::ColorArg1, TextureArg::Texture);
    SetStage(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
    Clear(0x00000000);
    // Point filtering at (8, 8); linear filtering at (20, 8) must read the same texels exactly.
    DrawQuad(Quad(8, 8, 12, 12, 0xFFFFFFFF));
    SetStage(0, TextureStageState::MagFilter, MagFilter::Linear);
    SetStage(0, TextureStageState::MinFilter, MinFilter::Linear);
    DrawQuad(Quad(20, 8, 24, 12, 0xFFFFFFFF));
    const std::vector<uint32_t> pixels = Pixels();
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            const uint32_t texel = texels[y * 4 + x] & 0xFFFFFF;
            EXPECT_EQ(At(pixels, 8 + x, 8 + y), texel) << x << "," << y;
            EXPECT_EQ(At(pixels, 20 + x, 8 + y), texel) << x << "," << y;
        }
    }
    // Nothing outside the quads.
    for (uint32_t i = 7; i <= 12; ++i) {
        EXPECT_EQ(At(pixels, 7, i), 0u);
        EXPECT_EQ(At(pixels, 12, i), 0u);
        EXPECT_EQ(At(pixels, i, 7), 0u);
        EXPECT_EQ(At(pixels, i, 12), 0u);
    }
}

} // namespace
} // namespace platform::d3d
