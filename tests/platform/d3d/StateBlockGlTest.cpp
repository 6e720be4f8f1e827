/*
 * Checks that state blocks record, capture, apply and delete device states, first through the
 * getters and then through drawn pixels. The first test pushes whole sets of values through SetAll
 * and reads them back with ExpectAll; the second swaps two blocks around a draw. A block is filled
 * between BeginStateBlock and EndStateBlock, which hands out the handle that the other calls take.
 * Capturing refreshes the values in a block, applying copies them to the device.
 */
#include "D3dTestSupport.h"

#include "platform/d3d/Lighting.h"
#include "platform/d3d/TransformState.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::d3d {
namespace {

using ddraw::Ref;
using ddraw::Surface;
using testing::DeviceTest;

using TS = TextureStageState;

// Every kind of state a block can hold, with two sets of values to tell them apart.
struct Values {
    uint32_t srcBlend;
    uint32_t blendEnable;
    uint32_t colorOp;
    uint32_t address;
    // Not owned: the test's Ref keeps the surface alive while these values are in use. Null stands
    // for no texture bound.
    Surface* texture;
    Matrix world;
    Viewport viewport;
    Material material;
    Light light;
    bool lightOn;
};

// Builds set 0, 1 or 2. Sets 0 and 2 share the blend, operation, address and light switch values,
// and differ in texture, matrix, viewport, material and light range. The capture check still
// covers the shared ones: the block holds set 1 before it captures set 2, so a state the capture
// missed would come back with the value of set 1, for example Blend::One in place of
// Blend::DestColor.
Values MakeValues(int which, Surface* texture) {
    Values v{};
    const float f = static_cast<float>(which);
    v.srcBlend = which == 1 ? Blend::One : Blend::DestColor;
    v.blendEnable = which == 1 ? 1 : 0;
    v.colorOp = which == 1 ? TextureOp::AddSigned : TextureOp::Subtract;
    v.address = which == 1 ? TextureAddress::Clamp : TextureAddress::Mirror;
    v.texture = texture;
    v.world = Matrix::Identity();
    v.world.m[3][0] = f;
    v.viewport = {which * 4u, which * 2u, 64, 32, 0.0f, 1.0f};
    v.material.diffuse = {f, 0.5f, 0.25f, 1.0f};
    v.light.type = LightType::Point;
    v.light.range = 10.0f * f;
    v.lightOn = which == 1;
    return v;
}

class StateBlockTest : public DeviceTest {
protected:
    // The same calls serve to set the device and to fill a block while recording. A failed ASSERT
    // here leaves only this helper, not the test that called it. Light 3 is used rather than light
    // 0, so that a lost index would show.
    void SetAll(const Values& v) {
        Set(RenderState::SrcBlend, v.srcBlend);
        Set(RenderState::AlphaBlendEnable, v.blendEnable);
        SetStage(0, TS::ColorOp, v.colorOp);
        SetStage(0, TS::Address, v.address);
        ASSERT_EQ(device_->SetTexture(0, v.texture), Results::Ok);
        ASSERT_EQ(device_->SetTransform(TransformState::World, v.world), Results::Ok);
        ASSERT_EQ(device_->SetViewport(v.viewport), Results::Ok);
        ASSERT_EQ(device_->SetMaterial(v.material), Results::Ok);
        ASSERT_EQ(device_->SetLight(3, v.light), Results::Ok);
        ASSERT_EQ(device_->LightEnable(3, v.lightOn), Results::Ok);
    }

    void ExpectAll(const Values& v, const char* when) {
        uint32_t value = 0;
        EXPECT_EQ(device_->GetRenderState(RenderState::SrcBlend, value), Results::Ok);
        EXPECT_EQ(value, v.srcBlend) << when;
        EXPECT_EQ(device_->GetRenderState(RenderState::AlphaBlendEnable, value), Results::Ok);
        EXPECT_EQ(value, v.blendEnable) << when;
        EXPECT_EQ(device_->GetTextureStageState(0, TS::ColorOp, value), Results::Ok);
        EXPECT_EQ(value, v.colorOp) << when;
        // SetAll writes Address alone, and that one write has to show on both axes as well.
        for (const uint32_t type : {TS::Address, TS::AddressU, TS::AddressV}) {
            EXPECT_EQ(device_->GetTextureStageState(0, type, value), Results::Ok);
            EXPECT_EQ(value, v.address) << when;
        }
        Ref<Surface> texture;
        EXPECT_EQ(device_->GetTexture(0, texture), Results::Ok);
        EXPECT_EQ(texture.Get(), v.texture) << when;
        Matrix world;
        EXPECT_EQ(device_->GetTransform(TransformState::World, world), Results::Ok);
        EXPECT_EQ(world, v.world) << when;
        Viewport viewport;
        EXPECT_EQ(device_->GetViewport(viewport), Results::Ok);
        EXPECT_EQ(viewport, v.viewport) << when;
        Material material;
        EXPECT_EQ(device_->GetMaterial(material), Results::Ok);
        EXPECT_EQ(material, v.material) << when;
        Light light;
        EXPECT_EQ(device_->GetLight(3, light), Results::Ok);
        EXPECT_EQ(light, v.light) << when;
        bool on = false;
        EXPECT_EQ(device_->GetLightEnable(3, on), Results::Ok);
        EXPECT_EQ(on, v.lightOn) << when;
    }
};

TEST_F(StateBlockTest, ABlockRestoresEveryStateItRecordedAndCaptured) {
    Ref<Surface> first = MakeTexture(1, 1, {0xFFFF0000});
    Ref<Surface> second = MakeTexture(1, 1, {0xFF00FF00});
    const Values zero = MakeValues(0, nullptr);
    const Values one = MakeValues(1, first.Get());
    const Values two = MakeValues(2, second.Get());
    SetAll(zero);

    // Recording stores the values in the block and leaves the device as it was.
    ASSERT_EQ(device_->BeginStateBlock(), Results::Ok);
    // A nested begin is refused without ending the recording under way: the values set next still
    // go into the block, and EndStateBlock succeeds.
    EXPECT_EQ(device_->BeginStateBlock(), Results::StateBlockRecording);
    SetAll(one);
    uint32_t block = 0;
    ASSERT_EQ(device_->EndStateBlock(block), Results::Ok);
    EXPECT_NE(block, 0u);
    // Set 0 has to survive here, since the calls made while recording reported Ok but must not
    // have reached the device.
    ExpectAll(zero, "after recording");

    ASSERT_EQ(device_->ApplyStateBlock(block), Results::Ok);
    ExpectAll(one, "after applying");

    // Capturing takes the current values of the recorded states; applying puts them back after any change.
    SetAll(two);
    // The block still holds set 1 at this point. The device goes back to set 0 before the apply,
    // so set 2 can then come from nowhere but the block.
    ASSERT_EQ(device_->CaptureStateBlock(block), Results::Ok);
    SetAll(zero);
    ASSERT_EQ(device_->ApplyStateBlock(block), Results::Ok);
    ExpectAll(two, "after capturing and applying");

    // States the block did not record stay as they are.
    Set(RenderState::DestBlend, Blend::SrcColor);
    // DestBlend was never set while recording, so neither the capture nor this apply may touch it.
    ASSERT_EQ(device_->ApplyStateBlock(block), Results::Ok);
    uint32_t dest = 0;
    ASSERT_EQ(device_->GetRenderState(RenderState::DestBlend, dest), Results::Ok);
    EXPECT_EQ(dest, Blend::SrcColor);

    ASSERT_EQ(device_->DeleteStateBlock(block), Results::Ok);
    // A deleted handle is refused by apply, capture and a second delete. EndStateBlock fails for
    // another reason: no recording is open.
    EXPECT_EQ(device_->ApplyStateBlock(block), Results::InvalidStateBlock);
    EXPECT_EQ(device_->CaptureStateBlock(block), Results::InvalidStateBlock);
    EXPECT_EQ(device_->DeleteStateBlock(block), Results::InvalidStateBlock);
    EXPECT_EQ(device_->EndStateBlock(block), Results::StateBlockNotRecording);
}

// The font's way: the same states recorded twice; each draw captures the caller's values into one block, applies
// the other, draws, and applies the first again.
TEST_F(StateBlockTest, TheFontsSaveDrawRestoreLeavesTheCallersStatesAndDrawsWithItsOwn) {
    UseScreenDrawing();
    Ref<Surface> atlas = MakeTexture(1, 1, {0x80FFFFFF});
    // Records one fixed list of states and returns its handle through the parameter. It runs twice
    // because each block has its own job: one is overwritten with the caller's values, the other
    // keeps the values recorded here. Recording leaves the device alone, so the atlas is not bound
    // yet.
    const auto record = [&](uint32_t& handle) {
        ASSERT_EQ(device_->BeginStateBlock(), Results::Ok);
        ASSERT_EQ(device_->SetTexture(0, atlas.Get()), Results::Ok);
        Set(RenderState::AlphaBlendEnable, 1);
        Set(RenderState::SrcBlend, Blend::SrcAlpha);
        Set(RenderState::DestBlend, Blend::InvSrcAlpha);
        Set(RenderState::CullMode, Cull::CounterClockwise);
        SetStage(0, TS::ColorOp, TextureOp::Modulate);
        SetStage(0, TS::ColorArg1, TextureArg::Texture);
        SetStage(0, TS::ColorArg2, TextureArg::Diffuse);
        SetStage(0, TS::AlphaOp, TextureOp::Modulate);
        SetStage(1, TS::ColorOp, TextureOp::Disable);
        ASSERT_EQ(device_->EndStateBlock(handle), Results::Ok);
    };
    uint32_t saved = 0;
    uint32_t font = 0;
    record(saved);
    record(font);
    EXPECT_NE(saved, font);
    // The caller's own states.
    Set(RenderState::AlphaBlendEnable, 0);
    Set(RenderState::SrcBlend, Blend::One);
    Set(RenderState::DestBlend, Blend::Zero);
    SetStage(0, TS::ColorOp, TextureOp::SelectArg2);

    Clear(0xFF000000);
    // The capture has to come before the apply; the other way round it would save the font's
    // values as the caller's.
    ASSERT_EQ(device_->CaptureStateBlock(saved), Results::Ok);
    ASSERT_EQ(device_->ApplyStateBlock(font), Results::Ok);
    DrawQuad(testing::Quad(8, 8, 16, 16, 0xFF00FF00));
    ASSERT_EQ(device_->ApplyStateBlock(saved), Results::Ok);
    // The caller's states draw the next quad unblended in its vertex colour.
    DrawQuad(testing::Quad(24, 8, 32, 16, 0xFF00FF00));

    const std::vector<uint32_t> pixels = Pixels();
    // The white texel times the green vertex gives green with alpha 0x80. Blended over black that
    // is 255 * 128 / 255 = 128, hence 0x008000. The second quad comes out in full green because
    // blending is off again.
    EXPECT_TRUE(testing::ColourNear(At(pixels, 12, 12), 0x008000, 1)) << "half-transparent white over black, green";
    EXPECT_EQ(At(pixels, 28, 12), 0x00FF00u);
    uint32_t value = 0;
    ASSERT_EQ(device_->GetRenderState(RenderState::AlphaBlendEnable, value), Results::Ok);
    EXPECT_EQ(value, 0u);
    ASSERT_EQ(device_->GetRenderState(RenderState::SrcBlend, value), Results::Ok);
    EXPECT_EQ(value, Blend::One);
    // Cull::None is not set in this test's own lines: it was in force before the capture, and
    // replaced the CounterClockwise that the block had recorded.
    ASSERT_EQ(device_->GetRenderState(RenderState::CullMode, value), Results::Ok);
    EXPECT_EQ(value, Cull::None);
    ASSERT_EQ(device_->GetTextureStageState(0, TS::ColorOp, value), Results::Ok);
    EXPECT_EQ(value, TextureOp::SelectArg2);
    Ref<Surface> texture;
    ASSERT_EQ(device_->GetTexture(0, texture), Results::Ok);
    // No texture was bound at the capture, and that empty binding is restored like a value, which
    // takes the atlas off the stage.
    EXPECT_EQ(texture.Get(), nullptr);
}

} // namespace
} // namespace platform::d3d
