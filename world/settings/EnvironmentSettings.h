#pragma once

#include "platform/d3d/Lighting.h"

#include <array>
#include <cstdint>

class WorldStream;

namespace engine {
struct Light;
}

// The look of the loaded map: fog, the colour the view is cleared to, the sky's pictures and a sun light. Made with
// its defaults at start-up; each world file's settings chunk overwrites it, and nothing resets it between maps.
class EnvironmentSettings {
public:
    static constexpr std::int32_t kLightRecords = 16;
    static constexpr std::int32_t kLightFlags = 8;
    static constexpr std::int32_t kNameSize = 400;
    static constexpr std::int32_t kFogTableSize = 256;
    // The settings chunk's size field: the record without its end marker.
    static constexpr std::int32_t kRecordSize = 2364;
    // Fog start and end are fractions of this distance.
    static constexpr float kFogDistance = 1600.0f;

    EnvironmentSettings();

    // The record of the settings chunk, after its type and size.
    bool Read(WorldStream& stream);
    // The size field and the record.
    bool Write(WorldStream& stream) const;
    // After the record and its end marker: the camera's fog distance, then the sky's pictures.
    void Apply();
    void SetCameraFogDistance() const;
    void ApplySkyTextures() const;
    // The fog render states of the environment's device, when there is one.
    void ApplyFog() const;
    void EndFrame() const {}
    // An ambient and a directional engine light in the engine world, made once.
    void CreateLights();

    // The colour the view is cleared to: the fog's, 0xFFRRGGBB.
    std::uint32_t FogColourArgb() const;

    std::array<platform::d3d::Light, kLightRecords> lights{};
    std::array<std::uint8_t, kLightFlags> lightFlags{};
    engine::Light* ambientLight = nullptr;
    engine::Light* sunLight = nullptr;
    float reserved1 = -1.0f;
    float reserved2 = -1.0f;
    float fogStart = 0.8f;
    float fogEnd = 0.99f;
    std::array<std::int32_t, 3> fogColour{198, 166, 208};
    std::array<float, 4> ambientColour{0.3f, 0.3f, 0.3f, 1.0f};
    std::array<float, 4> sunColour{0.3f, 0.3f, 0.3f, 1.0f};
    float sunDirectionX = 0.5f;
    float sunDirectionZ = 0.5f;
    std::array<std::uint8_t, kFogTableSize> fogTable{};
    std::array<char, kNameSize> cloudTexture{};
    std::array<char, kNameSize> backgroundTexture{};
    std::array<char, kNameSize> horizonTexture{};

private:
    void BuildSunLight();
};
