/*
 * Puts the device into the states marker elements draw with and gives back what it had before.
 * SaveRenderStates copies the listed render states, the listed states of texture stage 0, the
 * world transform and the bound texture into one record; each element may then change them through
 * SetMarkerElementStates, and RestoreRenderStates writes the record back. The two calls have to
 * enclose the drawing as a pair, as DrawAll does.
 */
#include "battleview/markers/MarkerRenderStates.h"

#include "battleview/markers/MarkerElement.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "world/EnvironmentSystem.h"

#include <array>

namespace {

namespace d3d = platform::d3d;
using d3d::RenderState;
using Tss = d3d::TextureStageState;

constexpr std::uint32_t kStage0 = 0;

// The render states the pass changes, in the order they are written back after the world transform: the cull mode
// as it was found, then depth writing and testing, blending and its two factors, then the lighting.
constexpr std::array kRenderStates = {RenderState::CullMode,         RenderState::ZWriteEnable, RenderState::ZEnable,
                                      RenderState::AlphaBlendEnable, RenderState::SrcBlend,     RenderState::DestBlend,
                                      RenderState::Lighting};
// SetMarkerElementStates may change only what this list and the one above name: a state set there
// and missing here would stay changed after the pass.
constexpr std::array kStageStates = {Tss::ColorOp,   Tss::ColorArg1, Tss::ColorArg2, Tss::AlphaOp,
                                     Tss::AlphaArg1, Tss::AlphaArg2, Tss::MinFilter, Tss::MagFilter};

struct SavedStates {
    std::array<std::uint32_t, kRenderStates.size()> renderStates{};
    std::array<std::uint32_t, kStageStates.size()> stageStates{};
    d3d::Matrix world;
    platform::ddraw::Ref<platform::ddraw::Surface> texture;
    bool saved = false;
};

// There is a single record, so saves do not nest: a second save before the restore overwrites the
// first one's values.
SavedStates saved;

} // namespace

platform::d3d::Device* MarkerDevice() {
    return EnvironmentDevice();
}

void SetMarkerElementStates(d3d::Device& device, bool blend) {
    device.SetRenderState(RenderState::ZWriteEnable, 0);
    device.SetRenderState(RenderState::ZEnable, 0);
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, d3d::Blend::SrcAlpha);
    // Without blend, the factor left by an element drawn earlier in the pass stays in force, since
    // the restore comes only after the last element.
    if (blend) {
        device.SetRenderState(RenderState::DestBlend, d3d::Blend::InvSrcAlpha);
    }
    // With culling off, a ribbon shows whichever way its triangles wind on the screen.
    device.SetRenderState(RenderState::CullMode, d3d::Cull::None);
    device.SetRenderState(RenderState::Lighting, 0);
    device.SetTextureStageState(kStage0, Tss::ColorOp, d3d::TextureOp::Modulate);
    device.SetTextureStageState(kStage0, Tss::ColorArg1, d3d::TextureArg::Texture);
    device.SetTextureStageState(kStage0, Tss::ColorArg2, d3d::TextureArg::Diffuse);
    device.SetTextureStageState(kStage0, Tss::AlphaOp, d3d::TextureOp::Modulate);
    device.SetTextureStageState(kStage0, Tss::AlphaArg1, d3d::TextureArg::Texture);
    device.SetTextureStageState(kStage0, Tss::AlphaArg2, d3d::TextureArg::Diffuse);
    device.SetTextureStageState(kStage0, Tss::MinFilter, d3d::MinFilter::Linear);
    device.SetTextureStageState(kStage0, Tss::MagFilter, d3d::MagFilter::Linear);
}

void MarkerElement::SaveRenderStates() {
    d3d::Device* device = MarkerDevice();
    // Without a device the flag turns false, so a later restore cannot write back values from an
    // earlier pass.
    saved.saved = device != nullptr;
    if (device == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < kRenderStates.size(); ++i) {
        device->GetRenderState(kRenderStates[i], saved.renderStates[i]);
    }
    for (std::size_t i = 0; i < kStageStates.size(); ++i) {
        device->GetTextureStageState(kStage0, kStageStates[i], saved.stageStates[i]);
    }
    device->GetTransform(d3d::TransformState::World, saved.world);
    device->GetTexture(kStage0, saved.texture);
}

void MarkerElement::RestoreRenderStates() {
    d3d::Device* device = MarkerDevice();
    if (device == nullptr || !saved.saved) {
        return;
    }
    device->SetTransform(d3d::TransformState::World, saved.world);
    for (std::size_t i = 0; i < kRenderStates.size(); ++i) {
        device->SetRenderState(kRenderStates[i], saved.renderStates[i]);
    }
    for (std::size_t i = 0; i < kStageStates.size(); ++i) {
        device->SetTextureStageState(kStage0, kStageStates[i], saved.stageStates[i]);
    }
    device->SetTexture(kStage0, saved.texture.Get());
    // Emptied once the texture is bound again, so the record does not hold on to the surface
    // between passes.
    saved.texture = {};
    saved.saved = false;
}
