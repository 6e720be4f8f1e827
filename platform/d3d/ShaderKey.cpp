/*
 * Turns the render states, stage states and vertex layout of a draw into a ShaderKey, the value
 * that decides its shaders. MakeShaderKey fills the key in steps, and later steps read what
 * earlier ones set: lighting needs the specular switch, fog needs the transformed flag, and the
 * perspective flag needs the finished stages. A state found not to matter to the draw is left at
 * its default, so that draws differing only there share one key. The helpers read the store and
 * write only to the key.
 */
#include "platform/d3d/ShaderKey.h"

#include "platform/d3d/Hash.h"
#include "platform/d3d/RenderState.h"

namespace platform::d3d {
namespace {

using RS = RenderState;
using TS = TextureStageState;

bool ReadsArg1(uint32_t op) {
    return op != TextureOp::SelectArg2;
}

// PreModulate counts as reading its first argument only; the generator likewise gives back the
// first argument for it.
bool ReadsArg2(uint32_t op) {
    return op != TextureOp::SelectArg1 && op != TextureOp::PreModulate;
}

// The two blend operations weigh by the texture's alpha, so they need the texture even when
// neither argument names it.
bool ReadsTexture(uint32_t op, uint32_t arg1, uint32_t arg2) {
    const auto isTexture = [](uint32_t arg) { return (arg & TextureArg::SelectMask) == TextureArg::Texture; };
    return (ReadsArg1(op) && isTexture(arg1)) || (ReadsArg2(op) && isTexture(arg2)) ||
           op == TextureOp::BlendTextureAlpha || op == TextureOp::BlendTextureAlphaPm;
}

// A material colour taken from the vertex only when the vertex has that colour.
uint8_t MaterialSourceOf(const StateStore& store, uint32_t state, const VertexLayout& layout) {
    if (store.RenderStateValue(RS::ColorVertex) == 0) {
        return MaterialSource::Material;
    }
    const uint32_t source = store.RenderStateValue(state);
    if ((source == MaterialSource::Color1 && layout.diffuseOffset) ||
        (source == MaterialSource::Color2 && layout.specularOffset)) {
        return static_cast<uint8_t>(source);
    }
    // Falling back to the material also keeps the generated lighting code from naming a vertex
    // colour that was never declared.
    return MaterialSource::Material;
}

void AddStages(const StateStore& store, const VertexLayout& layout, ShaderKey& key) {
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        const uint32_t colorOp = store.StageStateValue(stage, TS::ColorOp);
        // The first disabled or unknown stage ends the cascade; the stages after it stay zero and
        // cannot tell two keys apart.
        if (colorOp == TextureOp::Disable || colorOp == 0 || colorOp > TextureOp::DotProduct3) {
            break;
        }
        StageKey& out = key.stages[stage];
        out.colorOp = static_cast<uint8_t>(colorOp);
        const uint32_t colorArg1 = store.StageStateValue(stage, TS::ColorArg1);
        const uint32_t colorArg2 = store.StageStateValue(stage, TS::ColorArg2);
        out.colorArg1 = ReadsArg1(colorOp) ? static_cast<uint8_t>(colorArg1) : 0;
        out.colorArg2 = ReadsArg2(colorOp) ? static_cast<uint8_t>(colorArg2) : 0;
        bool readsTexture = ReadsTexture(colorOp, colorArg1, colorArg2);
        const uint32_t alphaOp = store.StageStateValue(stage, TS::AlphaOp);
        if (alphaOp != TextureOp::Disable && alphaOp != 0 && alphaOp <= TextureOp::DotProduct3) {
            const uint32_t alphaArg1 = store.StageStateValue(stage, TS::AlphaArg1);
            const uint32_t alphaArg2 = store.StageStateValue(stage, TS::AlphaArg2);
            out.alphaOp = static_cast<uint8_t>(alphaOp);
            out.alphaArg1 = ReadsArg1(alphaOp) ? static_cast<uint8_t>(alphaArg1) : 0;
            out.alphaArg2 = ReadsArg2(alphaOp) ? static_cast<uint8_t>(alphaArg2) : 0;
            readsTexture |= ReadsTexture(alphaOp, alphaArg1, alphaArg2);
        } else {
            out.alphaOp = TextureOp::Disable;
        }
        if (readsTexture && store.Texture(stage) != nullptr) {
            out.sampled = 1;
            // The low 16 bits are the set number. With two sets in the layout, set 1 is kept and
            // set 3 becomes kNoTexCoords.
            const uint32_t set = store.StageStateValue(stage, TS::TexCoordIndex) & 0xFFFF;
            out.texCoordSet = set < layout.texCoordCount ? static_cast<uint8_t>(set) : StageKey::kNoTexCoords;
        }
        ++key.stageCount;
    }
}

void AddLighting(const StateStore& store, const VertexLayout& layout, uint32_t maxLights, ShaderKey& key) {
    key.lighting = 1;
    for (const uint32_t index : store.EnabledLights()) {
        // Stops at the caller's limit or at the 8 slots of lightTypes, whichever is lower. The
        // slots follow the order of EnabledLights, and the constants must list the lights in the
        // same order, since the shader pairs them by position.
        if (key.lightCount == maxLights || key.lightCount == key.lightTypes.size()) {
            break;
        }
        key.lightTypes[key.lightCount++] = static_cast<uint8_t>(store.FindLight(index)->type);
    }
    key.diffuseSource = MaterialSourceOf(store, RS::DiffuseMaterialSource, layout);
    key.ambientSource = MaterialSourceOf(store, RS::AmbientMaterialSource, layout);
    key.emissiveSource = MaterialSourceOf(store, RS::EmissiveMaterialSource, layout);
    if (key.specular != 0) {
        key.specularSource = MaterialSourceOf(store, RS::SpecularMaterialSource, layout);
        key.localViewer = store.RenderStateValue(RS::LocalViewer) != 0 ? 1 : 0;
    }
    key.normalizeNormals = store.RenderStateValue(RS::NormalizeNormals) != 0 ? 1 : 0;
}

void AddFog(const StateStore& store, ShaderKey& key) {
    if (store.RenderStateValue(RS::FogEnable) == 0) {
        return;
    }
    const uint32_t tableMode = store.RenderStateValue(RS::FogTableMode);
    const uint32_t vertexMode = store.RenderStateValue(RS::FogVertexMode);
    if (tableMode >= FogMode::Exp && tableMode <= FogMode::Linear) {
        key.fog = FogSource::Table;
        key.fogMode = static_cast<uint8_t>(tableMode);
        // Row 2, column 3 is the share of eye-space z in clip w; 1 means that w carries the
        // eye-space depth.
        key.fogUsesW = store.Transform(TransformState::Projection).m[2][3] == 1.0f ? 1 : 0;
    } else if (!key.transformed && vertexMode >= FogMode::Exp && vertexMode <= FogMode::Linear) {
        key.fog = FogSource::Vertex;
        key.fogMode = static_cast<uint8_t>(vertexMode);
        key.rangeFog = store.RenderStateValue(RS::RangeFogEnable) != 0 ? 1 : 0;
    } else {
        // Reached when no mode is usable, and also by transformed vertices with only a vertex
        // mode, since they have no eye-space position to measure.
        key.fog = FogSource::SpecularAlpha;
    }
}

uint8_t AlphaFuncOf(const StateStore& store) {
    if (store.RenderStateValue(RS::AlphaTestEnable) == 0) {
        return 0;
    }
    const uint32_t func = store.RenderStateValue(RS::AlphaFunc);
    // Always cannot fail, so it gives the same 0 as a disabled test and the shader gets no
    // discard.
    return func >= Compare::Never && func < Compare::Always ? static_cast<uint8_t>(func) : 0;
}

} // namespace

uint32_t ShaderKey::TexCoordSetsUsed() const {
    uint32_t sets = 0;
    for (uint32_t stage = 0; stage < stageCount; ++stage) {
        if (stages[stage].sampled != 0 && stages[stage].texCoordSet != StageKey::kNoTexCoords) {
            // Sampled stages on sets 0 and 2 give 1 | 4 = 5; stages that share a set share its
            // bit.
            sets |= 1u << stages[stage].texCoordSet;
        }
    }
    return sets;
}

size_t ShaderKeyHash::operator()(const ShaderKey& key) const {
    // Hashing raw bytes needs a key without padding: a wider member could add gap bytes that
    // differ between equal keys.
    return HashBytes(key);
}

ShaderKey MakeShaderKey(const StateStore& store, const VertexLayout& layout, uint32_t maxLights) {
    ShaderKey key;
    key.transformed = layout.transformed ? 1 : 0;
    key.hasDiffuse = layout.diffuseOffset ? 1 : 0;
    key.hasSpecular = layout.specularOffset ? 1 : 0;
    key.specular = store.RenderStateValue(RS::SpecularEnable) != 0 ? 1 : 0;
    if (!layout.transformed && store.RenderStateValue(RS::Lighting) != 0) {
        key.hasNormal = layout.normalOffset ? 1 : 0;
        AddLighting(store, layout, maxLights, key);
    }
    AddFog(store, key);
    key.flatShading = store.RenderStateValue(RS::ShadeMode) == Shade::Flat ? 1 : 0;
    AddStages(store, layout, key);
    if (key.TexCoordSetsUsed() != 0) {
        key.perspective = store.RenderStateValue(RS::TexturePerspective) != 0 ? 1 : 0;
    }
    key.alphaFunc = AlphaFuncOf(store);
    return key;
}

} // namespace platform::d3d
