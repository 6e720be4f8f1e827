#pragma once

#include "engine/core/base/ScreenVertex.h"
#include "engine/core/raster/Raster.h"

#include <cstdint>

namespace enginetest {

// An untextured screen vertex.
inline engine::ScreenVertex ScreenPoint(float x, float y, float z, std::uint32_t argb) {
    return {x, y, z, 1.0f, argb, 0, 0.0f, 0.0f};
}

// A white vertex at depth 0.5 with texture coordinates.
inline engine::ScreenVertex TexturedPoint(float x, float y, float u, float v) {
    return {x, y, 0.5f, 1.0f, 0xFFFFFFFF, 0, u, v};
}

// A texture of two texels side by side in a 16-bit `format`; null when the device refuses it.
inline engine::Raster* TwoTexelTexture(std::int32_t format, std::uint16_t left, std::uint16_t right) {
    engine::Raster* texture = engine::RasterCreate(2, 1, 0, engine::RasterTypeTexture | format);
    if (texture == nullptr) {
        return nullptr;
    }
    auto* texels = reinterpret_cast<std::uint16_t*>(engine::RasterLock(texture, 0, engine::RasterLockWrite));
    if (texels == nullptr) {
        engine::RasterDestroy(texture);
        return nullptr;
    }
    texels[0] = left;
    texels[1] = right;
    engine::RasterUnlock(texture);
    return texture;
}

} // namespace enginetest
