/*
 * Brackets a render pass: the save half copies the device's material, chosen states and world
 * matrix into one file-wide record and then sets the pass's defaults, and the restore half writes
 * the record back. There is a single record, so brackets must not nest, as an inner save would
 * overwrite the outer one's values, and each restore needs a save before it. Both halves run over
 * the same lists of states, so a state added to a list is both kept and set back. The device is
 * fetched anew in each function.
 */
#include "shell/base/RenderStateBracket.h"

#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/texture/Texture.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Lighting.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "shell/base/Neighbours.h"
#include "util/2d/LentDevice.h"

#include <array>

namespace shell {
namespace {

using platform::d3d::RenderState;
using Tss = platform::d3d::TextureStageState;

constexpr std::uint32_t kStage0 = 0;
constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kOff = 0;

// The kept render states and stage-0 states, each in the order they are saved and set back.
constexpr std::array kFirstRenderStates = {RenderState::SrcBlend, RenderState::DestBlend, RenderState::AlphaBlendEnable,
                                           RenderState::Ambient, RenderState::Lighting};
constexpr std::array kStageArguments = {Tss::AlphaArg1, Tss::AlphaArg2, Tss::AlphaOp,
                                        Tss::ColorArg1, Tss::ColorArg2, Tss::ColorOp};
constexpr std::array kDepthStates = {RenderState::ZWriteEnable, RenderState::ZEnable};
// SaveRenderStates passes its values for this list and kDepthStates by position, so a change of
// order or length here has to be made there too.
constexpr std::array kStageFilters = {Tss::MinFilter, Tss::MagFilter};

// Each value array takes its size from its list of states, and the value at index i belongs to the
// state at index i.
struct SavedStates {
    platform::d3d::Material material;
    std::array<std::uint32_t, kFirstRenderStates.size()> firstRenderStates{};
    std::array<std::uint32_t, kStageArguments.size()> stageArguments{};
    std::array<std::uint32_t, kDepthStates.size()> depthStates{};
    std::array<std::uint32_t, kStageFilters.size()> stageFilters{};
    platform::d3d::Matrix world;
};

SavedStates saved;

template <std::size_t N>
void GetRenderStates(platform::d3d::Device& device, const std::array<std::uint32_t, N>& states,
                     std::array<std::uint32_t, N>& values) {
    for (std::size_t i = 0; i < N; ++i) {
        device.GetRenderState(states[i], values[i]);
    }
}

template <std::size_t N>
void SetRenderStates(platform::d3d::Device& device, const std::array<std::uint32_t, N>& states,
                     const std::array<std::uint32_t, N>& values) {
    for (std::size_t i = 0; i < N; ++i) {
        device.SetRenderState(states[i], values[i]);
    }
}

template <std::size_t N>
void GetStageStates(platform::d3d::Device& device, const std::array<std::uint32_t, N>& states,
                    std::array<std::uint32_t, N>& values) {
    for (std::size_t i = 0; i < N; ++i) {
        device.GetTextureStageState(kStage0, states[i], values[i]);
    }
}

template <std::size_t N>
void SetStageStates(platform::d3d::Device& device, const std::array<std::uint32_t, N>& states,
                    const std::array<std::uint32_t, N>& values) {
    for (std::size_t i = 0; i < N; ++i) {
        device.SetTextureStageState(kStage0, states[i], values[i]);
    }
}

} // namespace

void SaveRenderStates() {
    // Runs even without a device, and before anything is read, so a state it changes on the device
    // is saved in its changed form.
    Environment().PrepareFrame();
    platform::d3d::Device* device = QN_Util::LentDevice();
    if (device == nullptr) {
        return;
    }
    device->GetMaterial(saved.material);
    GetRenderStates(*device, kFirstRenderStates, saved.firstRenderStates);
    GetStageStates(*device, kStageArguments, saved.stageArguments);
    GetRenderStates(*device, kDepthStates, saved.depthStates);
    GetStageStates(*device, kStageFilters, saved.stageFilters);
    device->GetTransform(platform::d3d::TransformState::World, saved.world);

    // The defaults come only after every read above; set earlier, they would be saved in place of
    // the caller's values. Ambient and Lighting are kept but get no default here, so a pass starts
    // with the values they already have.
    SetWhiteMaterial();
    SetStageStates(*device, kStageFilters, {platform::d3d::MinFilter::Linear, platform::d3d::MagFilter::Linear});
    SetRenderStates(*device, kDepthStates, {kOn, kOn});
    device->SetTextureStageState(kStage0, Tss::ColorArg1, platform::d3d::TextureArg::Diffuse);
    device->SetTextureStageState(kStage0, Tss::ColorArg2, platform::d3d::TextureArg::Texture);
    // Modulate multiplies the two arguments: a diffuse channel of 0.5 and a texel of 0.8 give 0.4.
    device->SetTextureStageState(kStage0, Tss::ColorOp, platform::d3d::TextureOp::Modulate);
    device->SetRenderState(RenderState::SrcBlend, platform::d3d::Blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, platform::d3d::Blend::InvSrcAlpha);
    // The blend factors are already in place, so an object that wants transparency has only to
    // switch blending on. A source alpha of 0.25 then mixes a quarter of the object with three
    // quarters of the picture behind it.
    device->SetRenderState(RenderState::AlphaBlendEnable, kOff);
    device->SetTextureStageState(kStage0, Tss::AlphaArg1, platform::d3d::TextureArg::Diffuse);
    device->SetTextureStageState(kStage0, Tss::AlphaArg2, platform::d3d::TextureArg::Texture);
    device->SetTextureStageState(kStage0, Tss::AlphaOp, platform::d3d::TextureOp::Modulate);
}

void RestoreRenderStates() {
    // Comes before the states are set back, so changes it makes to the kept ones do not outlast
    // the bracket. The texture bound to stage 0 is not among them and stays as the last object
    // left it.
    Environment().FinishFrame();
    platform::d3d::Device* device = QN_Util::LentDevice();
    if (device == nullptr) {
        return;
    }
    device->SetMaterial(saved.material);
    SetRenderStates(*device, kFirstRenderStates, saved.firstRenderStates);
    SetStageStates(*device, kStageArguments, saved.stageArguments);
    SetRenderStates(*device, kDepthStates, saved.depthStates);
    SetStageStates(*device, kStageFilters, saved.stageFilters);
    device->SetTransform(platform::d3d::TransformState::World, saved.world);
}

// Lighting multiplies the material's colours by those of the lights, so white lets the lights
// through unchanged, and the black emissive part adds nothing of its own.
void SetWhiteMaterial() {
    platform::d3d::Device* device = QN_Util::LentDevice();
    if (device == nullptr) {
        return;
    }
    const platform::d3d::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    platform::d3d::Material material;
    material.diffuse = material.ambient = material.specular = white;
    material.emissive = platform::d3d::Color{0.0f, 0.0f, 0.0f, 0.0f};
    material.power = 0.0f;
    device->SetMaterial(material);
}

// Sends the identity and not the matrix in `saved`, so vertices drawn next are taken as world
// coordinates already.
void ApplyStoredWorldTransform() {
    if (platform::d3d::Device* device = QN_Util::LentDevice()) {
        device->SetTransform(platform::d3d::TransformState::World, platform::d3d::Matrix::Identity());
    }
}

void SetTextureFromRaster(engine::EngineTexture* texture) {
    if (platform::d3d::Device* device = QN_Util::LentDevice()) {
        device->SetTexture(kStage0,
                           texture != nullptr ? engine::D3D7RasterGetTextureSurface(texture->raster) : nullptr);
    }
}

} // namespace shell
