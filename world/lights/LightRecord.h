#pragma once

#include "engine/core/math/Vector.h"
#include "platform/d3d/Lighting.h"

#include <array>
#include <cstdint>

class WorldStream;

namespace engine {
struct EngineFrame;
struct EngineWorld;
struct Light;
} // namespace engine

// One light of the battle map as chunk 23 stores it, with the engine light that lights the engine's models and the
// device light that the effects drawing through the device with its own lighting switch on.
struct LightRecord {
    static constexpr std::int32_t kFileSize = 182;
    static constexpr std::int32_t kPoint = 1;
    static constexpr std::int32_t kSpot = 2;

    std::array<char, 20> name{'U', 'n', 'N', 'a', 'm', 'e', 'd'};
    bool active = false;
    std::int32_t type = 0; // 1 point, 2 spot, anything else directional
    std::int32_t reserved = 0;
    float range = 0.0f;
    std::array<float, 4> diffuse{};
    std::array<float, 4> specular{};
    std::array<float, 4> ambient{};
    std::array<float, 3> attenuation{}; // constant, linear, quadratic
    float falloff = 1.0f;
    engine::Vector3 position{0.0f, 0.0f, 0.0f};
    engine::Vector3 direction{0.0f, -1.0f, 0.0f};
    float theta = 0.2617994f; // radians; also the engine light's cone angle
    float phi = 0.4363323f;
    // The 48 reserved bytes and the int32 after them, kept as read so that a written file gives them back.
    std::array<std::uint8_t, 52> reservedBytes{};

    engine::Light* engineLight = nullptr;
    // False once the light hangs on a frame that someone else owns (AttachToFrame): only the light goes with it.
    bool ownsFrame = true;
    platform::d3d::Light deviceLight{};
    bool dirty = false;
    // The engine light is in the world and the device light enabled.
    bool inWorld = false;

    // The 182 bytes in file order; false, the record unchanged in its engine state, when the stream ends early.
    bool ReadFields(WorldStream& stream);
    void WriteFields(WorldStream& stream) const;

    bool OwnsFramedLight() const;
    // Active records only: the device light from the fields.
    void BuildDeviceLight();
    // Active records only: an engine light of the record's type, placed, coloured and in or out of `world`.
    void ApplyEngineLight(engine::EngineWorld* world);
    // A step: follow the light's frame, let go of the light when inactive, else build and apply.
    void Update(engine::EngineWorld* world);
    // Out of its world; its frame (when the record's own) and the light destroyed.
    void DestroyEngineLight();
    // Hangs the light on `frame`, letting the record's own frame go. Nothing calls it in play.
    void AttachToFrame(engine::EngineFrame* frame);
};
