#include "engine/core/device/states/RenderStateSnapshot.h"

#include "engine/core/device/states/RenderStates.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"

namespace engine {
namespace {

using platform::d3d::RenderState;
using Tss = platform::d3d::TextureStageState;

std::uint32_t Cached(std::uint32_t state) {
    std::uint32_t value = 0;
    D3D7GetRenderStateCached(state, &value);
    return value;
}

} // namespace

RenderStateSnapshot TakeRenderStateSnapshot() {
    const RenderStateShadow& shadow = Shadow();
    return {static_cast<std::uint32_t>(shadow.vertexAlpha),
            Cached(RenderState::TexturePerspective),
            Cached(RenderState::ZEnable),
            Cached(RenderState::ZWriteEnable),
            Cached(RenderState::ShadeMode),
            Cached(RenderState::SrcBlend),
            Cached(RenderState::DestBlend),
            Cached(RenderState::FogEnable),
            Cached(RenderState::FogColor),
            Cached(RenderState::Clipping),
            Cached(RenderState::Lighting),
            Cached(RenderState::CullMode),
            D3D7GetStageStateCached(Tss::Address),
            D3D7GetStageStateCached(Tss::AddressU),
            D3D7GetStageStateCached(Tss::AddressV),
            D3D7GetStageStateCached(Tss::BorderColor),
            D3D7GetStageStateCached(Tss::MagFilter),
            D3D7GetStageStateCached(Tss::MinFilter),
            D3D7GetStageStateCached(Tss::MipFilter),
            D3D7GetStageStateCached(Tss::ColorOp),
            D3D7GetStageStateCached(Tss::AlphaOp),
            shadow.textureRaster};
}

void ApplyRenderStateSnapshot(const RenderStateSnapshot& snapshot) {
    D3D7SetStageStateCached(Tss::BorderColor, snapshot.borderColor);
    D3D7SetStageStateCached(Tss::Address, snapshot.address);
    // The two axes after the common mode, which sets both: a texture addressed differently along each comes back
    // as it was.
    D3D7SetStageStateCached(Tss::AddressU, snapshot.addressU);
    D3D7SetStageStateCached(Tss::AddressV, snapshot.addressV);
    D3D7SetStageStateCached(Tss::MagFilter, snapshot.magFilter);
    D3D7SetStageStateCached(Tss::MinFilter, snapshot.minFilter);
    D3D7SetStageStateCached(Tss::MipFilter, snapshot.mipFilter);
    D3D7SetRenderState(RenderStateTextureRaster, reinterpret_cast<std::uintptr_t>(snapshot.textureRaster));
    D3D7SetRenderStateCached(RenderState::FogColor, snapshot.fogColor);
    D3D7SetRenderStateCached(RenderState::FogEnable, snapshot.fogEnable);
    D3D7SetRenderStateCached(RenderState::SrcBlend, snapshot.srcBlend);
    D3D7SetRenderStateCached(RenderState::DestBlend, snapshot.destBlend);
    D3D7SetRenderStateCached(RenderState::ShadeMode, snapshot.shadeMode);
    D3D7SetRenderStateCached(RenderState::ZEnable, snapshot.zEnable);
    D3D7SetRenderStateCached(RenderState::ZWriteEnable, snapshot.zWriteEnable);
    D3D7SetRenderStateCached(RenderState::TexturePerspective, snapshot.texturePerspective);
    D3D7SetRenderStateCached(RenderState::Lighting, snapshot.lighting);
    D3D7SetRenderStateCached(RenderState::Clipping, snapshot.clipping);
    D3D7SetRenderState(RenderStateVertexAlphaEnable, snapshot.vertexAlpha);
    D3D7SetRenderState(RenderStateCullMode, snapshot.cullMode);
    // Last, since the texture and vertex alpha above set them from what they find: an alpha operation left by a
    // translucent primitive when neither kind of alpha is on would otherwise stay.
    D3D7SetStageStateCached(Tss::ColorOp, snapshot.colorOp);
    D3D7SetStageStateCached(Tss::AlphaOp, snapshot.alphaOp);
}

} // namespace engine
