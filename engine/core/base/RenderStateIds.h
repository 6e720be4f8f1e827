#pragma once

#include "engine/core/base/RenderDevice.h"

#include <cstdint>

namespace engine {

// The engine's render states and their values; the device's driver maps them onto its own states.
constexpr RenderStateId RenderStateTextureRaster{1};      // a raster's address, or 0
constexpr RenderStateId RenderStateTextureAddress{2};     // TextureAddressMode below
constexpr RenderStateId RenderStateTextureAddressU{3};    // as 2
constexpr RenderStateId RenderStateTextureAddressV{4};    // as 2
constexpr RenderStateId RenderStateTexturePerspective{5}; // 0 or 1
constexpr RenderStateId RenderStateZTestEnable{6};        // 0 or nonzero
constexpr RenderStateId RenderStateShadeMode{7};          // ShadeMode below: flat, otherwise Gouraud
constexpr RenderStateId RenderStateZWriteEnable{8};       // 0 or nonzero
constexpr RenderStateId RenderStateTextureFilter{9};      // TextureFilter below
constexpr RenderStateId RenderStateSrcBlend{10};          // BlendFactor below
constexpr RenderStateId RenderStateDestBlend{11};         // as 10
constexpr RenderStateId RenderStateVertexAlphaEnable{12}; // 0 or nonzero
constexpr RenderStateId RenderStateBorderColor{13};       // 0xAARRGGBB
constexpr RenderStateId RenderStateFogEnable{14};         // 0 or nonzero
constexpr RenderStateId RenderStateFogColor{15};          // 0xAARRGGBB
constexpr RenderStateId RenderStateFogType{16};           // FogType below
constexpr RenderStateId RenderStateFogDensity{17};        // the bits of a float
constexpr RenderStateId RenderStateFogTable{18};          // read only: the table's address
constexpr RenderStateId RenderStateDeferTranslucent{19};  // 0 or nonzero
constexpr RenderStateId RenderStateCullMode{20};          // 1 none, 2 clockwise, 3 counter-clockwise

enum TextureFilter : std::int32_t {
    TextureFilterNearest = 1,
    TextureFilterLinear = 2,
    TextureFilterMipNearest = 3,
    TextureFilterMipLinear = 4,
    TextureFilterLinearMipNearest = 5,
    TextureFilterLinearMipLinear = 6,
};

enum ShadeMode : std::int32_t {
    ShadeModeFlat = 1,
    ShadeModeGouraud = 2,
};

enum FogType : std::int32_t {
    FogTypeLinear = 1,
    FogTypeExponential = 2,
    FogTypeExponential2 = 3,
};

enum TextureAddressMode : std::int32_t {
    TextureAddressWrap = 1,
    TextureAddressMirror = 2,
    TextureAddressClamp = 3,
    TextureAddressBorder = 4,
};

// The device's blend factors.
enum BlendFactor : std::int32_t {
    BlendZero = 1,
    BlendOne = 2,
    BlendSrcColor = 3,
    BlendInvSrcColor = 4,
    BlendSrcAlpha = 5,
    BlendInvSrcAlpha = 6,
    BlendDestAlpha = 7,
    BlendInvDestAlpha = 8,
    BlendDestColor = 9,
    BlendInvDestColor = 10,
    BlendSrcAlphaSat = 11,
};

} // namespace engine
