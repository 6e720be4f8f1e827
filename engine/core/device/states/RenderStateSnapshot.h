#pragma once

#include "engine/core/raster/Raster.h"

#include <cstdint>

namespace engine {

// The render state a deferred primitive is drawn with, taken from the driver's shadow when it is recorded.
struct RenderStateSnapshot {
    std::uint32_t vertexAlpha;
    std::uint32_t texturePerspective;
    std::uint32_t zEnable;
    std::uint32_t zWriteEnable;
    std::uint32_t shadeMode;
    std::uint32_t srcBlend;
    std::uint32_t destBlend;
    std::uint32_t fogEnable;
    std::uint32_t fogColor;
    std::uint32_t clipping;
    std::uint32_t lighting;
    std::uint32_t cullMode;
    std::uint32_t address;
    std::uint32_t addressU;
    std::uint32_t addressV;
    std::uint32_t borderColor;
    std::uint32_t magFilter;
    std::uint32_t minFilter;
    std::uint32_t mipFilter;
    std::uint32_t colorOp;
    std::uint32_t alphaOp;
    Raster* textureRaster;
};

RenderStateSnapshot TakeRenderStateSnapshot();
// Puts the state back, through the engine's states where they derive others (texture, vertex alpha, culling).
void ApplyRenderStateSnapshot(const RenderStateSnapshot& snapshot);

} // namespace engine
