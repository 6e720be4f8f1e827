#pragma once

#include "platform/d3d/Fvf.h"

#include <cstdint>

namespace QN_Util {

// A pre-transformed corner of the 2D layer's quads: screen position with reciprocal w, diffuse colour, one set of
// texture coordinates.
struct ScreenVertex {
    float x;
    float y;
    float z;
    float rhw;
    std::uint32_t diffuse;
    float u;
    float v;
};

constexpr std::uint32_t kScreenVertexFormat =
    platform::d3d::Fvf::XyzRhw | platform::d3d::Fvf::Diffuse | platform::d3d::Fvf::Tex1;
// Pre-transformed vertices address pixel corners, half a pixel from their centres.
constexpr float kPixelCentre = 0.5f;

} // namespace QN_Util
