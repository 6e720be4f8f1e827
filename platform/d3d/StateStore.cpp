/*
 * Stores device state in arrays indexed by state number and stamps changes for the drawing side.
 * One counter serves all parts: a setter that finds a different value stores it, advances the
 * counter and copies it into the versions of the parts affected, while setting an equal value
 * leaves the stamps alone. Lights live in a map by index, with a sorted list of the enabled ones
 * kept in step. State and stage numbers are used as array indices without a range check.
 */
#include "platform/d3d/StateStore.h"

#include <algorithm>
#include <bit>

namespace platform::d3d {
namespace {

// Render states are 32-bit words, so float ones are kept as their bit pattern: 1.0f is stored as
// 0x3F800000.
uint32_t FloatBits(float value) {
    return std::bit_cast<uint32_t>(value);
}

} // namespace

// States not listed stay zero from the array initialisers. Values are written directly, not
// through the setters, so all versions start at 0.
StateStore::StateStore(bool hasDepth) {
    using RS = RenderState;
    auto& rs = renderStates_;
    rs[RS::TexturePerspective] = 1;
    rs[RS::ZEnable] = hasDepth ? ZBufferType::True : ZBufferType::False;
    rs[RS::FillMode] = Fill::Solid;
    rs[RS::ShadeMode] = Shade::Gouraud;
    rs[RS::ZWriteEnable] = 1;
    rs[RS::LastPixel] = 1;
    rs[RS::SrcBlend] = Blend::One;
    rs[RS::DestBlend] = Blend::Zero;
    rs[RS::CullMode] = Cull::CounterClockwise;
    rs[RS::ZFunc] = Compare::LessEqual;
    rs[RS::AlphaFunc] = Compare::Always;
    rs[RS::FogStart] = FloatBits(0.0f);
    rs[RS::FogEnd] = FloatBits(1.0f);
    rs[RS::FogDensity] = FloatBits(1.0f);
    rs[RS::StencilFail] = StencilOp::Keep;
    rs[RS::StencilZFail] = StencilOp::Keep;
    rs[RS::StencilPass] = StencilOp::Keep;
    rs[RS::StencilFunc] = Compare::Always;
    rs[RS::StencilMask] = 0xFFFFFFFF;
    rs[RS::StencilWriteMask] = 0xFFFFFFFF;
    rs[RS::TextureFactor] = 0xFFFFFFFF;
    rs[RS::Clipping] = 1;
    rs[RS::Lighting] = 1;
    rs[RS::ColorVertex] = 1;
    rs[RS::LocalViewer] = 1;
    rs[RS::DiffuseMaterialSource] = MaterialSource::Color1;
    rs[RS::SpecularMaterialSource] = MaterialSource::Color2;
    rs[RS::AmbientMaterialSource] = MaterialSource::Material;
    rs[RS::EmissiveMaterialSource] = MaterialSource::Material;

    using TS = TextureStageState;
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        auto& ts = stageStates_[stage];
        // Only stage 0 starts active; the later ones are disabled until the caller sets their
        // operations.
        ts[TS::ColorOp] = stage == 0 ? TextureOp::Modulate : TextureOp::Disable;
        ts[TS::ColorArg1] = TextureArg::Texture;
        ts[TS::ColorArg2] = TextureArg::Current;
        ts[TS::AlphaOp] = stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable;
        ts[TS::AlphaArg1] = TextureArg::Texture;
        ts[TS::AlphaArg2] = TextureArg::Current;
        ts[TS::TexCoordIndex] = stage;
        ts[TS::Address] = TextureAddress::Wrap;
        ts[TS::AddressU] = TextureAddress::Wrap;
        ts[TS::AddressV] = TextureAddress::Wrap;
        ts[TS::MagFilter] = MagFilter::Point;
        ts[TS::MinFilter] = MinFilter::Point;
        ts[TS::MipFilter] = MipFilter::None;
        ts[TS::MaxAnisotropy] = 1;
    }
    transforms_.fill(Matrix::Identity());
}

float StateStore::RenderStateFloat(uint32_t state) const {
    return std::bit_cast<float>(renderStates_[state]);
}

void StateStore::SetRenderState(uint32_t state, uint32_t value) {
    if (renderStates_[state] != value) {
        renderStates_[state] = value;
        versions_.pipeline = ++counter_;
    }
}

float StateStore::StageStateFloat(uint32_t stage, uint32_t type) const {
    return std::bit_cast<float>(stageStates_[stage][type]);
}

void StateStore::SetStageState(uint32_t stage, uint32_t type, uint32_t value) {
    auto& states = stageStates_[stage];
    bool changed = states[type] != value;
    states[type] = value;
    if (type == TextureStageState::Address) {
        // AddressU or AddressV may have been set separately, so an unchanged Address can still
        // change them: with Address 1 and AddressU 3, setting Address to 1 again must count as a
        // change.
        changed |= states[TextureStageState::AddressU] != value || states[TextureStageState::AddressV] != value;
        states[TextureStageState::AddressU] = value;
        states[TextureStageState::AddressV] = value;
    }
    if (changed) {
        versions_.pipeline = ++counter_;
    }
}

void StateStore::SetTexture(uint32_t stage, ddraw::Surface* texture) {
    // Compares identity, not contents: new pixels in the same surface leave the version as it is.
    if (textures_[stage].Get() != texture) {
        textures_[stage] = ddraw::Ref<ddraw::Surface>(texture);
        versions_.pipeline = ++counter_;
    }
}

void StateStore::SetTransform(uint32_t type, const Matrix& matrix) {
    if (transforms_[type] == matrix) {
        return;
    }
    transforms_[type] = matrix;
    const uint64_t version = ++counter_;
    switch (type) {
        case TransformState::World:
            versions_.world = version;
            break;
        case TransformState::View:
            versions_.view = version;
            break;
        case TransformState::Projection:
            // Whether fog measures depth in w follows the projection.
            versions_.projection = version;
            versions_.pipeline = version;
            break;
        // The other matrices advance the counter but stamp no version.
        default:
            break;
    }
}

void StateStore::SetViewport(const Viewport& viewport) {
    if (!(viewport_ == viewport)) {
        viewport_ = viewport;
        versions_.viewport = ++counter_;
    }
}

void StateStore::SetMaterial(const Material& material) {
    if (!(material_ == material)) {
        material_ = material;
        versions_.material = ++counter_;
    }
}

// The pointer leads into the map, whose nodes stay put when others are added; a later SetLight on
// the same index changes what it shows.
const Light* StateStore::FindLight(uint32_t index) const {
    const auto found = lights_.find(index);
    return found != lights_.end() ? &found->second.light : nullptr;
}

void StateStore::SetLight(uint32_t index, const Light& light) {
    // Creates a disabled slot for a new index, even when the light equals a default one and the
    // method returns early.
    LightSlot& slot = lights_[index];
    if (slot.light == light) {
        return;
    }
    const bool kindChanged = slot.light.type != light.type;
    slot.light = light;
    versions_.lights = ++counter_;
    // The kind of a disabled light does not affect the pipeline yet; EnableLight stamps it when
    // the light is turned on.
    if (slot.enabled && kindChanged) {
        versions_.pipeline = counter_;
    }
}

bool StateStore::IsLightEnabled(uint32_t index) const {
    const auto found = lights_.find(index);
    return found != lights_.end() && found->second.enabled;
}

void StateStore::EnableLight(uint32_t index, bool enable) {
    auto found = lights_.find(index);
    // Disabling an unknown index also creates the slot, then returns below with no version
    // changed.
    if (found == lights_.end()) {
        Light light;
        light.type = LightType::Directional;
        light.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        light.direction = {0.0f, 0.0f, 1.0f};
        found = lights_.emplace(index, LightSlot{light, false}).first;
    }
    if (found->second.enabled == enable) {
        return;
    }
    found->second.enabled = enable;
    // enabled_ holds exactly the indices whose slot is enabled, so when disabling, the position
    // found is the index itself. Enabling 2 with {0, 5} inserts before 5 and gives {0, 2, 5}.
    const auto position = std::lower_bound(enabled_.begin(), enabled_.end(), index);
    if (enable) {
        enabled_.insert(position, index);
    } else {
        enabled_.erase(position);
    }
    versions_.lights = ++counter_;
    versions_.pipeline = counter_;
}

} // namespace platform::d3d
