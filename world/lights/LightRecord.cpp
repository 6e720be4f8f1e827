/*
 * Moves a light between its stored bytes, the plain fields of the record and the two lights built
 * from them. ReadFields and WriteFields handle the file side. Update is the step: it takes
 * position and direction back from the engine light's frame, then either destroys the engine light
 * of an inactive record or calls BuildDeviceLight and ApplyEngineLight. The ownsFrame flag decides
 * whether DestroyEngineLight and AttachToFrame may destroy the frame the light hangs on.
 */
#include "world/lights/LightRecord.h"

#include "engine/core/frame/Frame.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightTies.h"
#include "util/VectorAngles.h"
#include "world/file/WorldStream.h"
#include "world/file/WorldStreamFields.h"

namespace {

bool ReadByte(WorldStream& stream, bool& value) {
    std::uint8_t byte = 0;
    if (!stream.Read(&byte, 1)) {
        return false;
    }
    value = byte != 0;
    return true;
}

template <std::size_t N>
bool ReadFloats(WorldStream& stream, std::array<float, N>& values) {
    for (float& value : values) {
        if (!ReadFloat(stream, value)) {
            return false;
        }
    }
    return true;
}

bool ReadVector(WorldStream& stream, engine::Vector3& v) {
    return ReadFloat(stream, v.x) && ReadFloat(stream, v.y) && ReadFloat(stream, v.z);
}

template <std::size_t N>
void WriteFloats(WorldStream& stream, const std::array<float, N>& values) {
    for (const float value : values) {
        WriteFloat(stream, value);
    }
}

void WriteVector(WorldStream& stream, const engine::Vector3& v) {
    WriteFloat(stream, v.x);
    WriteFloat(stream, v.y);
    WriteFloat(stream, v.z);
}

platform::d3d::Color ColorOf(const std::array<float, 4>& c) {
    return {c[0], c[1], c[2], c[3]};
}

// Has to agree with the choice in BuildDeviceLight, or the same record would light the engine's
// models and the device's drawing differently. A stored 0 or 3 gives a directional light in both.
std::uint8_t EngineTypeOf(std::int32_t type) {
    switch (type) {
        case LightRecord::kPoint:
            return engine::LightPoint;
        case LightRecord::kSpot:
            return engine::LightSpot;
        default:
            return engine::LightDirectional;
    }
}

} // namespace

// The order of the reads is the file layout: 2 flag bytes, 20 of name, 12 for type, reserved and
// range, 48 of colours, 12 of attenuation, 4 of falloff, 24 of vectors, 8 of angles and 52
// reserved make 182. A short stream stops the chain with the earlier fields already overwritten,
// so a caller that needs all or nothing reads into a spare record.
bool LightRecord::ReadFields(WorldStream& stream) {
    return ReadByte(stream, inWorld) && ReadByte(stream, active) &&
           stream.Read(name.data(), static_cast<std::int32_t>(name.size())) && ReadInt32(stream, type) &&
           ReadInt32(stream, reserved) && ReadFloat(stream, range) && ReadFloats(stream, diffuse) &&
           ReadFloats(stream, specular) && ReadFloats(stream, ambient) && ReadFloats(stream, attenuation) &&
           ReadFloat(stream, falloff) && ReadVector(stream, position) && ReadVector(stream, direction) &&
           ReadFloat(stream, theta) && ReadFloat(stream, phi) &&
           stream.Read(reservedBytes.data(), static_cast<std::int32_t>(reservedBytes.size()));
}

void LightRecord::WriteFields(WorldStream& stream) const {
    // The active flag goes out as held: a record whose engine light could not be made (no engine running) stays a
    // light in the file.
    const std::uint8_t flags[2] = {static_cast<std::uint8_t>(inWorld), static_cast<std::uint8_t>(active)};
    // From here on the order must mirror ReadFields.
    stream.Write(flags, 1, 2);
    stream.Write(name.data(), 1, static_cast<std::int32_t>(name.size()));
    WriteInt32(stream, type);
    WriteInt32(stream, reserved);
    WriteFloat(stream, range);
    WriteFloats(stream, diffuse);
    WriteFloats(stream, specular);
    WriteFloats(stream, ambient);
    WriteFloats(stream, attenuation);
    WriteFloat(stream, falloff);
    WriteVector(stream, position);
    WriteVector(stream, direction);
    WriteFloat(stream, theta);
    WriteFloat(stream, phi);
    stream.Write(reservedBytes.data(), 1, static_cast<std::int32_t>(reservedBytes.size()));
}

// True for a frame of someone else's as well: ownsFrame is not asked.
bool LightRecord::OwnsFramedLight() const {
    return engineLight != nullptr && engine::LightGetFrame(engineLight) != nullptr;
}

void LightRecord::BuildDeviceLight() {
    namespace d3d = platform::d3d;
    d3d::Light& light = deviceLight;
    light.type = type == kPoint  ? d3d::LightType::Point
                 : type == kSpot ? d3d::LightType::Spot
                                 : d3d::LightType::Directional;
    light.diffuse = ColorOf(diffuse);
    light.specular = ColorOf(specular);
    light.ambient = ColorOf(ambient);
    light.position = {position.x, position.y, position.z};
    light.direction = {direction.x, direction.y, direction.z};
    light.range = range;
    light.falloff = falloff;
    light.attenuation0 = attenuation[0];
    light.attenuation1 = attenuation[1];
    light.attenuation2 = attenuation[2];
    light.theta = theta;
    light.phi = phi;
}

void LightRecord::ApplyEngineLight(engine::EngineWorld* world) {
    const std::uint8_t engineType = EngineTypeOf(type);
    // The engine type is given at creation, so a changed type means a new light. Destroying the
    // old one clears the pointer, which leads into the creation below.
    if (engineLight != nullptr && engine::LightGetType(engineLight) != engineType) {
        DestroyEngineLight();
    }
    if (engineLight == nullptr) {
        engineLight = engine::LightCreate(engineType);
        if (engineLight == nullptr) {
            return;
        }
        engine::EngineFrame* frame = engine::FrameCreate();
        if (frame != nullptr) {
            engine::FrameSetIdentity(frame);
            engine::ObjectSetFrame(&engineLight->object, frame);
        }
        ownsFrame = true;
    }
    // The light may have no frame, when none could be made or a null one was attached; it then
    // keeps its colour and range but is not placed.
    if (engine::EngineFrame* frame = engine::LightGetFrame(engineLight)) {
        engine::Matrix placed = engine::kMatrixIdentity;
        QN_Util::OrientationFromDirection(&placed, direction);
        placed.position = position;
        // Replacing, not combining, lets this run on every step without the placement adding up.
        engine::FrameTransform(frame, &placed, engine::MatrixCombineReplace);
    }
    // Only diffuse reaches the engine light; specular, ambient and attenuation go to the device
    // light alone.
    const engine::LightColor colour{diffuse[0], diffuse[1], diffuse[2], diffuse[3]};
    engine::LightSetColor(engineLight, &colour);
    engine::LightSetRadius(engineLight, range);
    engine::LightSetConeAngle(engineLight, theta);
    engine::EngineWorld* current = engine::LightGetWorld(engineLight);
    // A light already in a world stays there, so repeated calls do not add it twice. With a null
    // world it is built but added nowhere.
    if (inWorld && current == nullptr && world != nullptr) {
        engine::WorldAddLight(world, engineLight);
    } else if (!inWorld && current != nullptr) {
        engine::WorldRemoveLight(current, engineLight);
    }
}

void LightRecord::Update(engine::EngineWorld* world) {
    // The frame leads while there is one: this must come before the apply below, which would
    // otherwise push the old position back onto a frame that has moved. It also means that a
    // position written into the record beforehand is overwritten.
    if (OwnsFramedLight()) {
        const engine::Matrix* placed = engine::FrameGetWorldMatrix(engine::LightGetFrame(engineLight));
        position = placed->position;
        direction = placed->at;
    }
    if (!active) {
        DestroyEngineLight();
    } else {
        BuildDeviceLight();
        ApplyEngineLight(world);
    }
    dirty = false;
}

void LightRecord::DestroyEngineLight() {
    if (engineLight == nullptr) {
        return;
    }
    // Leaves the world first, so that the world does not keep a pointer to a destroyed light.
    if (engine::EngineWorld* world = engine::LightGetWorld(engineLight)) {
        engine::WorldRemoveLight(world, engineLight);
    }
    // Fetched while the light still exists, since it is the only way to the frame.
    engine::EngineFrame* frame = engine::LightGetFrame(engineLight);
    engine::LightDestroy(engineLight);
    if (frame != nullptr && ownsFrame) {
        engine::FrameDestroy(frame);
    }
    engineLight = nullptr;
    // Back to the default for the next light, which gets a frame of its own.
    ownsFrame = true;
}

void LightRecord::AttachToFrame(engine::EngineFrame* frame) {
    dirty = true;
    if (engineLight == nullptr) {
        return;
    }
    // Must be read before the switch below replaces it. A frame owned by someone else gives null
    // here and is left alone.
    engine::EngineFrame* own = ownsFrame ? engine::LightGetFrame(engineLight) : nullptr;
    engine::ObjectSetFrame(&engineLight->object, frame);
    // Destroyed only after the light has moved off it; attaching the frame it already hangs on
    // must not destroy that frame.
    if (own != nullptr && own != frame) {
        engine::FrameDestroy(own);
    }
    ownsFrame = frame == nullptr || frame == own;
}
