#include "D3dTestSupport.h"
#include "GlQueryCount.h"

#include "platform/d3d/TransformState.h"
#include "platform/d3d/VertexBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace platform::d3d {
namespace {

using ddraw::BltFlag;
using ddraw::BltFx;
using ddraw::Rect;
using ddraw::Ref;
using ddraw::Surface;
using testing::DeviceTest;
using testing::Quad;

constexpr uint32_t kGrey = 0xFF404040;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// A frame as the game draws one, again and again: clear, textures (one of them written anew every frame, so that it
// goes up again before the draw that binds it), a model from a vertex buffer, a colour fill between draws, and the
// picture shown in the window. Once the first frame has made its programs, nothing asks OpenGL for its state.
class FrameQueriesTest : public DeviceTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DeviceTest::SetUp());
        checker_ = MakeTexture(2, 2, {kRed, kBlue, kBlue, kRed});
        rewritten_ = MakeTexture(1, 1, {kWhite});
        primary_ = ddraw::testing::MakePrimary(*directDraw_);
        ASSERT_TRUE(checker_ && rewritten_ && primary_);
        ASSERT_EQ(direct3D_->CreateVertexBuffer({0, testing::kWorldFvf, 4}, square_, 0), Results::Ok);
        void* data = nullptr;
        ASSERT_EQ(square_->Lock(ddraw::LockFlag::WriteOnly, &data, nullptr), Results::Ok);
        // The parallel projection puts -1..1 on the middle half of the target.
        const std::array<testing::WorldVertex, 4> corners{{
            {-1, -1, 5, 0, 0, -1, kYellow, 0, 0, 0, 0},
            {1, -1, 5, 0, 0, -1, kYellow, 1, 0, 1, 0},
            {-1, 1, 5, 0, 0, -1, kYellow, 0, 1, 0, 1},
            {1, 1, 5, 0, 0, -1, kYellow, 1, 1, 1, 1},
        }};
        std::memcpy(data, corners.data(), sizeof corners);
        ASSERT_EQ(square_->Unlock(), Results::Ok);
    }

    void Frame() {
        ASSERT_EQ(device_->BeginScene(), Results::Ok);
        Clear(kGrey);

        // Two stages: the checker, times a white texel that was just written again.
        ddraw::testing::WriteAll(*rewritten_, {kWhite});
        UseScreenDrawing();
        ASSERT_EQ(device_->SetTexture(0, checker_.Get()), Results::Ok);
        ASSERT_EQ(device_->SetTexture(1, rewritten_.Get()), Results::Ok);
        SetStage(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
        SetStage(0, TextureStageState::ColorArg1, TextureArg::Texture);
        SetStage(1, TextureStageState::ColorOp, TextureOp::Modulate);
        SetStage(1, TextureStageState::ColorArg1, TextureArg::Texture);
        SetStage(1, TextureStageState::ColorArg2, TextureArg::Current);
        DrawQuad(Quad(4, 4, 6, 6, kWhite));
        ASSERT_EQ(device_->SetTexture(0, nullptr), Results::Ok);
        ASSERT_EQ(device_->SetTexture(1, nullptr), Results::Ok);
        SetStage(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
        SetStage(1, TextureStageState::ColorOp, TextureOp::Disable);

        // A fill of the surface layer between two draws of the device.
        BltFx fx;
        fx.fillColor = kGreen;
        const Rect corner{120, 0, 128, 8};
        ASSERT_EQ(target_->Blt(&corner, nullptr, nullptr, BltFlag::ColorFill | BltFlag::Wait, &fx), Results::Ok);
        DrawQuad(Quad(10, 4, 14, 8, kBlue));

        ASSERT_EQ(device_->SetTransform(TransformState::Projection, testing::ParallelProjection()), Results::Ok);
        Set(RenderState::ZEnable, ZBufferType::True);
        ASSERT_EQ(device_->DrawPrimitiveVB(PrimitiveType::TriangleStrip, square_.Get(), 0, 4, 0), Results::Ok);
        ASSERT_EQ(device_->EndScene(), Results::Ok);

        ASSERT_EQ(primary_->Blt(nullptr, target_.Get(), nullptr, BltFlag::Wait, nullptr), Results::Ok);
    }

    Ref<Surface> checker_;
    Ref<Surface> rewritten_;
    Ref<Surface> primary_;
    Ref<VertexBuffer> square_;
};

TEST_F(FrameQueriesTest, FramesAfterTheFirstAskOpenGlForNothingAndDrawTheSame) {
    ASSERT_EQ(device_->EndScene(), Results::Ok);
    ASSERT_NO_FATAL_FAILURE(Frame());
    const std::vector<uint32_t> first = Pixels();

    const uint64_t before = platform::testing::GlQueryCount();
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_NO_FATAL_FAILURE(Frame());
    }
    EXPECT_EQ(platform::testing::GlQueryCount() - before, 0u);

    const std::vector<uint32_t> last = Pixels();
    EXPECT_EQ(last, first);
    EXPECT_EQ(At(last, 4, 4), kRed & 0xFFFFFF) << "the first stage's texture, not the one written on unit 0";
    EXPECT_EQ(At(last, 5, 4), kBlue & 0xFFFFFF);
    EXPECT_EQ(At(last, 12, 6), kBlue & 0xFFFFFF);
    EXPECT_EQ(At(last, 124, 4), kGreen & 0xFFFFFF);
    EXPECT_EQ(At(last, kSize / 2, kSize / 2), kYellow & 0xFFFFFF);
    EXPECT_EQ(At(last, kSize / 2, 8), kGrey & 0xFFFFFF);
}

} // namespace
} // namespace platform::d3d
