#include "world/effects/EffectStates.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TransformState.h"

namespace d3d = platform::d3d;
using d3d::RenderState;

EffectStates::EffectStates(d3d::Device& device) : device_(device) {
    device.GetRenderState(RenderState::SrcBlend, srcBlend_);
    device.GetRenderState(RenderState::DestBlend, destBlend_);
    device.GetRenderState(RenderState::AlphaBlendEnable, alphaBlend_);
    device.GetRenderState(RenderState::CullMode, cull_);
    device.GetRenderState(RenderState::Lighting, lighting_);
    engine::RenderStateGet(engine::RenderStateZWriteEnable, &zWrite_);
    engine::RenderStateGet(engine::RenderStateZTestEnable, &zTest_);
    device.GetTransform(d3d::TransformState::World, world_);
}

EffectStates::~EffectStates() {
    device_.SetTransform(d3d::TransformState::World, world_);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, zWrite_);
    engine::RenderStateSet(engine::RenderStateZTestEnable, zTest_);
    device_.SetRenderState(RenderState::AlphaBlendEnable, alphaBlend_);
    device_.SetRenderState(RenderState::SrcBlend, srcBlend_);
    device_.SetRenderState(RenderState::DestBlend, destBlend_);
    device_.SetRenderState(RenderState::CullMode, cull_);
    device_.SetRenderState(RenderState::Lighting, lighting_);
}
