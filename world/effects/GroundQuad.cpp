/*
 * Supplies the three things a flat ground picture needs: the square's corners, its world matrix
 * and the states it is drawn with. None of them draws or keeps anything, so the caller saves the
 * states first, for which `kept::kGroundQuads` covers those set here.
 */
#include "world/effects/GroundQuad.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"

namespace {

namespace d3d = platform::d3d;
using d3d::RenderState;
using Tss = d3d::TextureStageState;

constexpr float kHalfSide = 1.1f;

} // namespace

std::array<SpriteVertex, 4> GroundQuad() {
    // Position, upward normal, then texture coordinates, which run from 0 to 1 along x and along
    // z.
    return {{{-kHalfSide, 0.0f, -kHalfSide, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
             {kHalfSide, 0.0f, -kHalfSide, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f},
             {-kHalfSide, 0.0f, kHalfSide, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f},
             {kHalfSide, 0.0f, kHalfSide, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f}}};
}

RowMatrix GroundQuadWorld(const engine::Vector3& scale, float turnX, float turnY, const engine::Vector3& position) {
    RowMatrix world;
    MakeScaleMatrix(world, scale);
    RowMatrix step;
    if (turnX != 0.0f) {
        MakeRotationXMatrix(step, turnX);
        // Each new step is multiplied on the right and so acts after those before it. The product
        // is written over its own left operand.
        Matrix4Multiply(world, world, step);
    }
    if (turnY != 0.0f) {
        MakeRotationYMatrix(step, turnY);
        Matrix4Multiply(world, world, step);
    }
    MakeTranslationMatrix(step, position);
    Matrix4Multiply(world, world, step);
    return world;
}

void SetGroundQuadStates(d3d::Device& device) {
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, d3d::Blend::SrcAlpha);
    device.SetRenderState(RenderState::CullMode, d3d::Cull::None);
    device.SetRenderState(RenderState::Lighting, 0);
    device.SetTextureStageState(0, Tss::ColorOp, d3d::TextureOp::Modulate);
    device.SetTextureStageState(0, Tss::ColorArg1, d3d::TextureArg::Texture);
    // With lighting off and no vertex colour, Direct3D takes the diffuse colour as opaque white,
    // so modulating leaves the texture's colour and alpha unchanged.
    device.SetTextureStageState(0, Tss::ColorArg2, d3d::TextureArg::Diffuse);
    device.SetTextureStageState(0, Tss::AlphaOp, d3d::TextureOp::Modulate);
    device.SetTextureStageState(0, Tss::AlphaArg1, d3d::TextureArg::Texture);
    device.SetTextureStageState(0, Tss::AlphaArg2, d3d::TextureArg::Diffuse);
    device.SetTextureStageState(0, Tss::MinFilter, d3d::MinFilter::Linear);
    device.SetTextureStageState(0, Tss::MagFilter, d3d::MagFilter::Linear);
}
