/*
 * Keeps attenuation coefficients and a falloff in a plugin block on each light.
 * LightAttenuationAttach registers the block, after which the registry's callbacks fill and copy
 * it along with the light. The accessors first check that the plugin is attached and the light
 * given, then that the type is one they serve.
 */
#include "engine/world/lights/LightAttenuation.h"

#include "engine/world/lights/Light.h"
#include "engine/world/plugin/WorldPluginIds.h"

#include <cstddef>

namespace engine {
namespace {

constexpr LightAttenuation kDefaultAttenuation{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kNoFalloff = -1.0f;
constexpr std::uint32_t kAttenuationPluginId = WorldModuleLights;

// Looked up each time rather than kept: the registry forgets its plugins when the engine terminates, and a kept
// offset would then point past the records of the next engine's lights.
std::int32_t DataOffset() {
    return LightGetPluginOffset(kAttenuationPluginId);
}

// Meaningful only once the plugin is attached, as a negative offset would point before the light;
// the accessors call Usable first.
LightAttenuation* DataOf(const Light* light) {
    return reinterpret_cast<LightAttenuation*>(
        const_cast<std::byte*>(reinterpret_cast<const std::byte*>(light) + DataOffset()));
}

// Relies on the three device types having consecutive codes, 0x83 to 0x85.
bool DeviceAttenuated(const Light* light) {
    const std::uint8_t type = LightGetType(light);
    return type >= LightDevicePoint && type <= LightDeviceSoftSpot;
}

// The checks every accessor starts with: the extension must be attached and the light given.
bool Usable(const Light* light) {
    if (DataOffset() < 0) {
        RaiseWorldError(ErrorPluginNotAttached);
        return false;
    }
    if (light == nullptr) {
        RaiseWorldError(ErrorMissingArgument);
        return false;
    }
    return true;
}

// Each light gets the defaults whatever its type. Coefficients 1, 0, 0 give a factor of 1 at any
// distance, so nothing fades until others are set; 1, 0, 0.25 at distance 2 would give 1 / (1 + 1)
// = 0.5.
void* Construct(void* light, std::int32_t, std::int32_t) {
    if (light != nullptr) {
        *DataOf(static_cast<Light*>(light)) = kDefaultAttenuation;
    }
    return light;
}

void* Destruct(void* light, std::int32_t, std::int32_t) {
    return light;
}

void* Copy(void* destination, const void* source, std::int32_t, std::int32_t) {
    if (destination != nullptr && source != nullptr) {
        *DataOf(static_cast<Light*>(destination)) = *DataOf(static_cast<const Light*>(source));
    }
    return destination;
}

} // namespace

std::int32_t LightAttenuationAttach() {
    if (DataOffset() >= 0) {
        return 1;
    }
    return LightRegisterPlugin(sizeof(LightAttenuation), kAttenuationPluginId, Construct, Destruct, Copy) >= 0 ? 1 : 0;
}

Light* LightSetAttenuation(Light* light, const float* coefficients) {
    if (!Usable(light)) {
        return nullptr;
    }
    // Tested before the type, so null coefficients raise an error even for a light that takes
    // none.
    if (coefficients == nullptr) {
        RaiseWorldError(ErrorMissingArgument);
        return nullptr;
    }
    if (!DeviceAttenuated(light)) {
        return nullptr;
    }
    LightAttenuation* data = DataOf(light);
    data->constant = coefficients[0];
    data->linear = coefficients[1];
    data->quadratic = coefficients[2];
    return light;
}

const float* LightGetAttenuation(const Light* light) {
    if (!Usable(light) || !DeviceAttenuated(light)) {
        return nullptr;
    }
    // Points into the light's own block, so it lasts no longer than the light and shows later
    // changes. Callers index it as three floats, which needs constant, linear and quadratic to
    // stay adjacent and in this order.
    return &DataOf(light)->constant;
}

Light* LightSetFalloff(Light* light, float falloff) {
    if (!Usable(light) || LightGetType(light) != LightDeviceSoftSpot) {
        return nullptr;
    }
    DataOf(light)->falloff = falloff;
    return light;
}

float LightGetFalloff(const Light* light) {
    if (!Usable(light) || LightGetType(light) != LightDeviceSoftSpot) {
        return kNoFalloff;
    }
    return DataOf(light)->falloff;
}

} // namespace engine
