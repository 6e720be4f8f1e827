#pragma once

#include <cstdint>

namespace engine {

struct Light;

// What the device attenuates its point and spot lights by: 1 / (constant + linear d + quadratic d^2).
struct LightAttenuation {
    float constant;
    float linear;
    float quadratic;
    float falloff; // kept for soft spots only; nothing reads it
};

// The extension on every light (light plugin 0x505). 1 once attached.
std::int32_t LightAttenuationAttach();

// Only lights the device attenuates (types 0x83 to 0x85) take or give the coefficients, and only soft spots
// (0x85) the falloff; another type is no error and gives null (or -1 for the falloff).
Light* LightSetAttenuation(Light* light, const float* coefficients);
const float* LightGetAttenuation(const Light* light);
Light* LightSetFalloff(Light* light, float falloff);
float LightGetFalloff(const Light* light);

} // namespace engine
