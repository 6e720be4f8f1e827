/*
 * Names the numbers of the Direct3D texture-stage interface: the states of a stage and the values
 * that its operation, argument, addressing and filter states take. The state numbers also index
 * each stage's array in StateStore, so Count must stay above the largest of them. Operations,
 * address modes and filters are numbered from 1, so a zero-filled stage holds no valid one until
 * defaults are written.
 */
#pragma once

#include <cstdint>

namespace platform::d3d {

// Texture-stage-state numbers.
struct TextureStageState {
    static constexpr uint32_t ColorOp = 1;
    static constexpr uint32_t ColorArg1 = 2;
    static constexpr uint32_t ColorArg2 = 3;
    static constexpr uint32_t AlphaOp = 4;
    static constexpr uint32_t AlphaArg1 = 5;
    static constexpr uint32_t AlphaArg2 = 6;
    static constexpr uint32_t BumpEnvMat00 = 7;
    static constexpr uint32_t BumpEnvMat01 = 8;
    static constexpr uint32_t BumpEnvMat10 = 9;
    static constexpr uint32_t BumpEnvMat11 = 10;
    // The low 16 bits name the vertex's texture-coordinate set.
    static constexpr uint32_t TexCoordIndex = 11;
    // Sets AddressU and AddressV together.
    static constexpr uint32_t Address = 12;
    static constexpr uint32_t AddressU = 13;
    static constexpr uint32_t AddressV = 14;
    static constexpr uint32_t BorderColor = 15;
    static constexpr uint32_t MagFilter = 16;
    static constexpr uint32_t MinFilter = 17;
    static constexpr uint32_t MipFilter = 18;
    // The bits of a float.
    static constexpr uint32_t MipMapLodBias = 19;
    static constexpr uint32_t MaxMipLevel = 20;
    static constexpr uint32_t MaxAnisotropy = 21;
    static constexpr uint32_t BumpEnvLScale = 22;
    static constexpr uint32_t BumpEnvLOffset = 23;
    static constexpr uint32_t TextureTransformFlags = 24;

    // Numbers from 0 to Count - 1 are kept.
    static constexpr uint32_t Count = 32;
};

// The stages a device has.
inline constexpr uint32_t kMaxTextureStages = 8;

// Disable as a stage's ColorOp ends the chain there: later stages are not evaluated.
struct TextureOp {
    static constexpr uint32_t Disable = 1;
    static constexpr uint32_t SelectArg1 = 2;
    static constexpr uint32_t SelectArg2 = 3;
    static constexpr uint32_t Modulate = 4;
    static constexpr uint32_t Modulate2x = 5;
    static constexpr uint32_t Modulate4x = 6;
    static constexpr uint32_t Add = 7;
    // Adds with a bias of -0.5, so the second argument can also darken: 0.75 + 0.25 - 0.5 = 0.5.
    static constexpr uint32_t AddSigned = 8;
    static constexpr uint32_t AddSigned2x = 9;
    static constexpr uint32_t Subtract = 10;
    // The sum less the product: 0.5 and 0.5 give 0.75, and inputs up to 1 never exceed 1.
    static constexpr uint32_t AddSmooth = 11;
    // The Blend operations weight the first argument by the named alpha and the second by one
    // minus it; the Pm form leaves the first unweighted, for colour already multiplied by its
    // alpha.
    static constexpr uint32_t BlendDiffuseAlpha = 12;
    static constexpr uint32_t BlendTextureAlpha = 13;
    static constexpr uint32_t BlendFactorAlpha = 14;
    static constexpr uint32_t BlendTextureAlphaPm = 15;
    static constexpr uint32_t BlendCurrentAlpha = 16;
    static constexpr uint32_t PreModulate = 17;
    static constexpr uint32_t ModulateAlphaAddColor = 18;
    static constexpr uint32_t ModulateColorAddAlpha = 19;
    static constexpr uint32_t ModulateInvAlphaAddColor = 20;
    static constexpr uint32_t ModulateInvColorAddAlpha = 21;
    static constexpr uint32_t BumpEnvMap = 22;
    static constexpr uint32_t BumpEnvMapLuminance = 23;
    static constexpr uint32_t DotProduct3 = 24;
};

// A stage argument: one source in the low bits, optionally with modifier bits.
struct TextureArg {
    static constexpr uint32_t Diffuse = 0;
    static constexpr uint32_t Current = 1;
    static constexpr uint32_t Texture = 2;
    static constexpr uint32_t TFactor = 3;
    static constexpr uint32_t Specular = 4;
    // Splits the source from its modifiers: 0x12 & 0xF is 2, Texture, and the remaining 0x10 asks
    // for one minus it.
    static constexpr uint32_t SelectMask = 0xF;
    static constexpr uint32_t Complement = 0x10;
    static constexpr uint32_t AlphaReplicate = 0x20;
};

struct TextureAddress {
    static constexpr uint32_t Wrap = 1;
    static constexpr uint32_t Mirror = 2;
    static constexpr uint32_t Clamp = 3;
    static constexpr uint32_t Border = 4;
};

// Numbers are not shared between the filter groups: Anisotropic is 5 here but 3 in MinFilter, and
// Linear is 2 here but 3 in MipFilter.
struct MagFilter {
    static constexpr uint32_t Point = 1;
    static constexpr uint32_t Linear = 2;
    static constexpr uint32_t FlatCubic = 3;
    static constexpr uint32_t GaussianCubic = 4;
    static constexpr uint32_t Anisotropic = 5;
};

struct MinFilter {
    static constexpr uint32_t Point = 1;
    static constexpr uint32_t Linear = 2;
    static constexpr uint32_t Anisotropic = 3;
};

struct MipFilter {
    static constexpr uint32_t None = 1;
    static constexpr uint32_t Point = 2;
    static constexpr uint32_t Linear = 3;
};

struct TextureTransformFlag {
    static constexpr uint32_t Disable = 0;
};

} // namespace platform::d3d
