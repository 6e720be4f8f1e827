#pragma once

#include "platform/d3d/ShaderKey.h"

#include <string>

namespace platform::d3d {

// Vertex attribute locations the generated shaders read.
struct AttributeLocation {
    static constexpr unsigned Position = 0;
    static constexpr unsigned Normal = 1;
    static constexpr unsigned Diffuse = 2;
    static constexpr unsigned Specular = 3;
    // Coordinate set i is at TexCoord0 + i.
    static constexpr unsigned TexCoord0 = 4;
};

// GLSL 3.30 for the fixed function a key describes.
std::string VertexShaderSource(const ShaderKey& key);
std::string FragmentShaderSource(const ShaderKey& key);

} // namespace platform::d3d
