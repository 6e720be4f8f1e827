/*
 * Puts the device into the states that blended, tinted quads need and puts it back afterwards. The
 * constructor of QuadDrawStates reads the current values into saved_, then sets its own; the
 * destructor writes the saved ones back, so the object must outlive the draw calls and the device
 * must outlive the object. Depth and culling are handled apart: they are not saved but set to
 * fixed values at the end. PackDiffuse makes the vertex colour that these states multiply with the
 * texture.
 */
#include "util/2d/QuadDraw.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/device/states/RenderStates.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "util/2d/RgbPixel.h"

namespace QN_Util {
namespace {

using namespace platform::d3d;
using Tss = TextureStageState;

// Render states that switch something off or on.
constexpr std::uint32_t kOff = 0;
constexpr std::uint32_t kOn = 1;

// The value starts at 0, so the result is defined even if the call writes nothing.
std::uint32_t Stage(const Device& device, std::uint32_t type) {
    std::uint32_t value = 0;
    device.GetTextureStageState(kQuadStage, type, value);
    return value;
}

std::uint32_t State(const Device& device, std::uint32_t state) {
    std::uint32_t value = 0;
    device.GetRenderState(state, value);
    return value;
}

} // namespace

// Each channel keeps only its low byte, without clamping: alpha 255 with red 300 (0x12C) and no
// green or blue gives 0xFF2C0000.
std::uint32_t PackDiffuse(std::int32_t alpha, std::int32_t red, std::int32_t green, std::int32_t blue) {
    return (static_cast<std::uint32_t>(alpha) & kPixelChannelMask) << kPixelAlphaShift |
           RgbPixel(static_cast<std::uint32_t>(red), static_cast<std::uint32_t>(green),
                    static_cast<std::uint32_t>(blue));
}

// The old values are read in the initialiser list, before the body changes any of them. They fill
// Saved by position, so this order must match the order of its fields; a swapped pair would still
// compile and restore the wrong states.
QuadDrawStates::QuadDrawStates(Device& device, bool linear, bool diffuseTimesTexture)
    : device_(device), saved_{Stage(device, Tss::MinFilter),
                              Stage(device, Tss::MagFilter),
                              Stage(device, Tss::AlphaArg1),
                              Stage(device, Tss::AlphaArg2),
                              Stage(device, Tss::AlphaOp),
                              Stage(device, Tss::ColorArg1),
                              Stage(device, Tss::ColorArg2),
                              Stage(device, Tss::ColorOp),
                              State(device, RenderState::AlphaBlendEnable),
                              State(device, RenderState::SrcBlend),
                              State(device, RenderState::DestBlend)} {
    device.SetTextureStageState(kQuadStage, Tss::AlphaArg1, TextureArg::Diffuse);
    device.SetTextureStageState(kQuadStage, Tss::AlphaArg2, TextureArg::Texture);
    device.SetTextureStageState(kQuadStage, Tss::AlphaOp, TextureOp::Modulate);
    // Without this flag the colour arguments stay as the device had them, and the operation set
    // below works on those.
    if (diffuseTimesTexture) {
        device.SetTextureStageState(kQuadStage, Tss::ColorArg1, TextureArg::Diffuse);
        device.SetTextureStageState(kQuadStage, Tss::ColorArg2, TextureArg::Texture);
    }
    // The picture's colours under the tint, whatever the last texture the engine bound left the operation at.
    device.SetTextureStageState(kQuadStage, Tss::ColorOp, TextureOp::Modulate);
    device.SetRenderState(RenderState::AlphaBlendEnable, kOn);
    // A pixel with alpha 0.25 gives a quarter of its own colour plus three quarters of what is
    // already there.
    device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    device.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    device.SetTextureStageState(kQuadStage, Tss::MinFilter, linear ? MinFilter::Linear : MinFilter::Point);
    device.SetTextureStageState(kQuadStage, Tss::MagFilter, linear ? MagFilter::Linear : MagFilter::Point);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, kOff);
    engine::RenderStateSet(engine::RenderStateZTestEnable, kOff);
    device.SetRenderState(RenderState::CullMode, Cull::None);
}

// Depth and culling return to fixed values, so these objects must not be nested: when an inner one
// ends, depth testing, depth writing and culling come back on while the outer one is still
// drawing.
QuadDrawStates::~QuadDrawStates() {
    device_.SetRenderState(RenderState::CullMode, Cull::Clockwise);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, kOn);
    engine::RenderStateSet(engine::RenderStateZTestEnable, kOn);
    device_.SetTextureStageState(kQuadStage, Tss::MinFilter, saved_.minFilter);
    device_.SetTextureStageState(kQuadStage, Tss::MagFilter, saved_.magFilter);
    device_.SetTextureStageState(kQuadStage, Tss::AlphaArg1, saved_.alphaArg1);
    device_.SetTextureStageState(kQuadStage, Tss::AlphaArg2, saved_.alphaArg2);
    device_.SetTextureStageState(kQuadStage, Tss::AlphaOp, saved_.alphaOp);
    device_.SetTextureStageState(kQuadStage, Tss::ColorArg1, saved_.colorArg1);
    device_.SetTextureStageState(kQuadStage, Tss::ColorArg2, saved_.colorArg2);
    device_.SetTextureStageState(kQuadStage, Tss::ColorOp, saved_.colorOp);
    device_.SetRenderState(RenderState::AlphaBlendEnable, saved_.alphaBlend);
    device_.SetRenderState(RenderState::SrcBlend, saved_.srcBlend);
    device_.SetRenderState(RenderState::DestBlend, saved_.destBlend);
}

} // namespace QN_Util
