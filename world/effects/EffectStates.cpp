/*
 * Reads chosen groups of render states into fields when an object is built and writes the same
 * groups back when it is restored. A pass builds one on the stack before it changes anything,
 * draws, and then either calls `Restore` or lets the destructor do it. The group bits are fixed at
 * construction and steer both halves, so a state the pass changes outside those groups stays
 * changed. The device is held by reference and must outlive the object.
 */
#include "world/effects/EffectStates.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"

namespace d3d = platform::d3d;
using d3d::RenderState;
using TS = d3d::TextureStageState;

EffectStates::EffectStates(d3d::Device& device, std::uint32_t groups) : device_(device), groups_(groups) {
    // A group that was not asked for is never read: its fields stay zero, and `Restore` passes
    // over it by the same test, so those zeros never reach the device.
    if (Has(kept::kBlending)) {
        device.GetRenderState(RenderState::SrcBlend, srcBlend_);
        device.GetRenderState(RenderState::DestBlend, destBlend_);
        device.GetRenderState(RenderState::AlphaBlendEnable, alphaBlend_);
    }
    if (Has(kept::kDepth)) {
        // The depth pair is read through the engine, not the device, and `Restore` writes it back
        // by the same route; the two sides must stay matched.
        engine::RenderStateGet(engine::RenderStateZWriteEnable, &zWrite_);
        engine::RenderStateGet(engine::RenderStateZTestEnable, &zTest_);
    }
    if (Has(kept::kStageAlpha)) {
        device.GetTextureStageState(0, TS::AlphaArg1, alphaArg1_);
        device.GetTextureStageState(0, TS::AlphaArg2, alphaArg2_);
        device.GetTextureStageState(0, TS::AlphaOp, alphaOp_);
    }
    if (Has(kept::kStageColour)) {
        device.GetTextureStageState(0, TS::ColorArg1, colourArg1_);
        device.GetTextureStageState(0, TS::ColorArg2, colourArg2_);
        device.GetTextureStageState(0, TS::ColorOp, colourOp_);
    }
    if (Has(kept::kStageFilters)) {
        device.GetTextureStageState(0, TS::MinFilter, minFilter_);
        device.GetTextureStageState(0, TS::MagFilter, magFilter_);
    }
    if (Has(kept::kMaterial)) {
        device.GetMaterial(material_);
    }
    if (Has(kept::kWorld)) {
        device.GetTransform(d3d::TransformState::World, world_);
    }
    if (Has(kept::kCull)) {
        device.GetRenderState(RenderState::CullMode, cull_);
    }
    if (Has(kept::kLighting)) {
        device.GetRenderState(RenderState::Lighting, lighting_);
    }
}

EffectStates::~EffectStates() {
    Restore();
}

void EffectStates::Restore() {
    if (restored_) {
        return;
    }
    // Marked before the writes, so the destructor after an explicit `Restore` does nothing and
    // cannot overwrite states set in between.
    restored_ = true;
    if (Has(kept::kWorld)) {
        device_.SetTransform(d3d::TransformState::World, world_);
    }
    if (Has(kept::kDepth)) {
        engine::RenderStateSet(engine::RenderStateZWriteEnable, zWrite_);
        engine::RenderStateSet(engine::RenderStateZTestEnable, zTest_);
    }
    if (Has(kept::kBlending)) {
        device_.SetRenderState(RenderState::AlphaBlendEnable, alphaBlend_);
        device_.SetRenderState(RenderState::SrcBlend, srcBlend_);
        device_.SetRenderState(RenderState::DestBlend, destBlend_);
    }
    // A kept cull mode wins over the fixed one. `kGroundQuads` holds `kCull` and gets back the
    // mode it found; `kSprites` holds only `kClockwiseAfter` and ends clockwise whatever was set
    // before.
    if (Has(kept::kCull)) {
        device_.SetRenderState(RenderState::CullMode, cull_);
    } else if (Has(kept::kClockwiseAfter)) {
        device_.SetRenderState(RenderState::CullMode, d3d::Cull::Clockwise);
    }
    if (Has(kept::kLighting)) {
        device_.SetRenderState(RenderState::Lighting, lighting_);
    }
    if (Has(kept::kStageAlpha)) {
        device_.SetTextureStageState(0, TS::AlphaArg1, alphaArg1_);
        device_.SetTextureStageState(0, TS::AlphaArg2, alphaArg2_);
        device_.SetTextureStageState(0, TS::AlphaOp, alphaOp_);
    }
    if (Has(kept::kStageColour)) {
        device_.SetTextureStageState(0, TS::ColorArg1, colourArg1_);
        device_.SetTextureStageState(0, TS::ColorArg2, colourArg2_);
        device_.SetTextureStageState(0, TS::ColorOp, colourOp_);
    }
    if (Has(kept::kStageFilters)) {
        device_.SetTextureStageState(0, TS::MinFilter, minFilter_);
        device_.SetTextureStageState(0, TS::MagFilter, magFilter_);
    }
    if (Has(kept::kMaterial)) {
        device_.SetMaterial(material_);
    }
}
