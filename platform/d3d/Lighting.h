#pragma once

#include "platform/d3d/Math.h"

#include <cstdint>

namespace platform::d3d {

struct Material {
    Color diffuse;
    Color ambient;
    Color specular;
    Color emissive;
    float power = 0.0f;

    bool operator==(const Material&) const = default;
};

struct LightType {
    static constexpr uint32_t Point = 1;
    static constexpr uint32_t Spot = 2;
    static constexpr uint32_t Directional = 3;
};

// A light in world space. Point and spot lights reach `range` and fade by 1 / (a0 + a1 d + a2 d^2); a spot lights
// fully inside the cone `theta` and not at all outside `phi` (both whole angles in radians), with `falloff` as
// the exponent between them.
struct Light {
    uint32_t type = LightType::Directional;
    Color diffuse;
    Color specular;
    Color ambient;
    Vector position;
    Vector direction;
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;
    float phi = 0.0f;

    bool operator==(const Light&) const = default;
};

} // namespace platform::d3d
