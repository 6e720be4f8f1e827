#pragma once

#include "engine/core/base/RenderDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/raster/Raster.h"

#include <cstdint>

namespace platform::d3d {
class Device;
}

namespace engine {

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
