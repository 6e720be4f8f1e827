#pragma once

#include "engine/core/base/RenderDevice.h"
#include "engine/core/raster/Raster.h"

#include <cstdint>

namespace platform::d3d {
class Device;
}

namespace engine {

// The engine's render states, as the driver defines them.
constexpr RenderStateId RenderStateTextureRaster{1};      // a raster's address, or 0
constexpr RenderStateId RenderStateTextureAddress{2};     // 1 wrap, 2 mirror, 3 clamp, 4 border
constexpr RenderStateId RenderStateTextureAddressU{3};    // as 2
constexpr RenderStateId RenderStateTextureAddressV{4};    // as 2
constexpr RenderStateId RenderStateTexturePerspective{5}; // 0 or 1
constexpr RenderStateId RenderStateZTestEnable{6};        // 0 or nonzero
constexpr RenderStateId RenderStateShadeMode{7};          // ShadeMode below: flat, otherwise Gouraud
constexpr RenderStateId RenderStateZWriteEnable{8};       // 0 or nonzero
constexpr RenderStateId RenderStateTextureFilter{9};      // TextureFilter below
constexpr RenderStateId RenderStateSrcBlend{10};          // 1 to 11, the device's blend factors
constexpr RenderStateId RenderStateDestBlend{11};         // 1 to 11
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

// What the driver keeps beside the device's own states, which are the record of what was sent: a state the
// driver sets is sent when the device holds another value, whoever set that value, so that the program's own
// drawing on the device can never leave the driver believing in a state the device no longer has.
struct RenderStateShadow {
    Raster* textureRaster;
    bool vertexAlpha;
    bool textureAlpha;    // the current texture's pixels have alpha
    bool alphaTestUsable; // the device can compare alpha with greater or not-equal
    std::int32_t fogType; // the last one accepted; kept across initialisations
    bool deferTranslucent;
};

RenderStateShadow& Shadow();

// The Direct3D render states the driver's shadow covers: numbers 0 to 151.
constexpr std::uint32_t kShadowedRenderStates = 152;

// Sends a Direct3D render state to the current context's device unless it holds that value already. 0 for a
// number outside the shadow, or without a current context.
std::int32_t D3D7SetRenderStateCached(std::uint32_t state, std::uint32_t value);
std::int32_t D3D7GetRenderStateCached(std::uint32_t state, std::uint32_t* value);
// The same for texture stage 0.
std::int32_t D3D7SetStageStateCached(std::uint32_t type, std::uint32_t value);
std::uint32_t D3D7GetStageStateCached(std::uint32_t type);

// The engine's render states; 0 when refused, and for every state while no render context is current.
std::int32_t D3D7SetRenderState(RenderStateId state, std::uintptr_t value);
std::int32_t D3D7GetRenderState(RenderStateId state, std::uintptr_t* value);

// The state every new device starts from.
void RenderStatesInitialize(platform::d3d::Device& device);

} // namespace engine
