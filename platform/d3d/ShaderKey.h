#pragma once

#include "platform/d3d/Fvf.h"
#include "platform/d3d/StateStore.h"
#include "platform/d3d/TextureStageState.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::d3d {

// How the fog factor comes about.
enum class FogSource : uint8_t {
    None,
    // The alpha of the vertex's specular colour.
    SpecularAlpha,
    // Computed per vertex from the eye-space depth (or distance) and interpolated.
    Vertex,
    // Computed per pixel from the depth: z, or w when the projection makes w the eye-space depth.
    Table,
};

// One stage of the colour and alpha cascade. Arguments a stage's operation does not read are 0.
struct StageKey {
    uint8_t colorOp = 0;
    uint8_t colorArg1 = 0;
    uint8_t colorArg2 = 0;
    uint8_t alphaOp = 0;
    uint8_t alphaArg1 = 0;
    uint8_t alphaArg2 = 0;
    // The coordinate set sampled, or kNoTexCoords when the vertex lacks it (coordinates 0, 0).
    uint8_t texCoordSet = 0;
    // 1 when a texture is bound and sampled; unbound textures read as opaque white.
    uint8_t sampled = 0;

    static constexpr uint8_t kNoTexCoords = 0xFF;
    bool operator==(const StageKey&) const = default;
};

// Everything about a draw that decides its shaders, normalised so that states which cannot matter to a draw do
// not make it a new program: disabled stages, the arguments of operations that ignore them, lighting details of an
// unlit draw. Bytes only, so that the key hashes and compares as memory.
struct ShaderKey {
    uint8_t transformed = 0;
    uint8_t hasNormal = 0;
    uint8_t hasDiffuse = 0;
    uint8_t hasSpecular = 0;
    uint8_t lighting = 0;
    uint8_t lightCount = 0;
    std::array<uint8_t, 8> lightTypes{};
    uint8_t diffuseSource = 0;
    uint8_t ambientSource = 0;
    uint8_t specularSource = 0;
    uint8_t emissiveSource = 0;
    // Specular colour added after the stages (and computed by lighting).
    uint8_t specular = 0;
    uint8_t localViewer = 0;
    uint8_t normalizeNormals = 0;
    FogSource fog = FogSource::None;
    uint8_t fogMode = 0;
    uint8_t rangeFog = 0;
    uint8_t fogUsesW = 0;
    uint8_t flatShading = 0;
    uint8_t perspective = 0;
    uint8_t stageCount = 0;
    std::array<StageKey, kMaxTextureStages> stages{};
    // 0 without an alpha test that can fail; else the comparison.
    uint8_t alphaFunc = 0;

    bool operator==(const ShaderKey&) const = default;
    // Coordinate sets the pixel stages read, one bit each.
    uint32_t TexCoordSetsUsed() const;
};

struct ShaderKeyHash {
    size_t operator()(const ShaderKey& key) const;
};

// The key of a draw of `layout` vertices under `store`, with at most `maxLights` lights.
ShaderKey MakeShaderKey(const StateStore& store, const VertexLayout& layout, uint32_t maxLights);

} // namespace platform::d3d
