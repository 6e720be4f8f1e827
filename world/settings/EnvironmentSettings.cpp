/*
 * Holds a map's light, fog and sky settings, carries them to and from a fixed-layout record, and
 * hands them to the engine and the device. Read and Write must keep the same field order, since
 * the record has no field names. After a read, Apply passes on the camera's fog distance and the
 * sky textures, while ApplyFog sets the device's fog states and CreateLights makes or updates the
 * lights. Each of these does nothing for a target that TheEnvironment does not have yet.
 */
#include "world/settings/EnvironmentSettings.h"

#include "engine/core/camera/Camera.h"
#include "engine/core/frame/Frame.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightTies.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "util/VectorAngles.h"
#include "world/Environment.h"
#include "world/FixedName.h"
#include "world/file/WorldStreamFields.h"
#include "world/sky/SkyClass.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::int32_t kFileNameSize = 80;
constexpr std::int32_t kIgnoredInts = 4;
constexpr std::int32_t kReservedBytes = 2040;
constexpr float kSunDirectionY = -1.0f;
constexpr float kSunRange = 2000.0f;
constexpr std::uint8_t kSunChanged = 0;
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr float kFullChannel = 255.0f;
constexpr float kLightRadius = 2200.0f;
constexpr float kSunConeAngle = 0.5f;
constexpr engine::Vector3 kAmbientLightPlace{0.0f, 65.0f, 0.0f};
constexpr engine::Vector3 kSunLightPlace{50.0f, 115.0f, 50.0f};

bool ReadName(WorldStream& stream, std::array<char, EnvironmentSettings::kNameSize>& name) {
    name.fill('\0');
    // The last byte of the field stays the terminator, whatever the file holds.
    return stream.Read(name.data(), kFileNameSize);
}

void WriteName(WorldStream& stream, const std::array<char, EnvironmentSettings::kNameSize>& name) {
    // The field starts as zeros, so the bytes behind a short name are written as zeros and the
    // field keeps its 80 bytes.
    std::array<char, kFileNameSize> field{};
    CopyFixedName(field, name.data());
    stream.Write(field.data(), 1, kFileNameSize);
}

bool ReadColour(WorldStream& stream, std::array<float, 4>& colour) {
    // Three components are stored; the fourth keeps the value it had before the read.
    return ReadFloat(stream, colour[0]) && ReadFloat(stream, colour[1]) && ReadFloat(stream, colour[2]);
}

void WriteColour(WorldStream& stream, const std::array<float, 4>& colour) {
    WriteFloat(stream, colour[0]);
    WriteFloat(stream, colour[1]);
    WriteFloat(stream, colour[2]);
}

// A file's colour outside 0 to 255 is held to that range before it becomes a byte of the colour.
std::uint32_t ColourComponent(std::int32_t value) {
    // Without the clamp a value such as 300 would need a ninth bit and spill into the next channel
    // when shifted; it becomes 255, and -5 becomes 0.
    const float clamped = std::clamp(static_cast<float>(value), 0.0f, kFullChannel);
    return static_cast<std::uint32_t>(clamped / kFullChannel * kFullChannel);
}

} // namespace

EnvironmentSettings::EnvironmentSettings() {
    CopyFixedName(cloudTexture, "textures\\Sky7.bmp");
    CopyFixedName(backgroundTexture, "textures\\SkyBG_Standardblue2.bmp");
    CopyFixedName(horizonTexture, "textures\\Horizon2.bmp");
    lightFlags[kSunChanged] = 1;
    BuildSunLight();
}

void EnvironmentSettings::BuildSunLight() {
    platform::d3d::Light& sun = lights[0];
    // Starts from an empty light, so nothing from an earlier build remains.
    sun = platform::d3d::Light{};
    sun.type = platform::d3d::LightType::Directional;
    sun.diffuse = {sunColour[0], sunColour[1], sunColour[2], 1.0f};
    // The downward part is fixed, so x and z set the slant: x of 1 with z of 0 gives a light
    // falling at 45 degrees.
    sun.direction = {sunDirectionX, kSunDirectionY, sunDirectionZ};
    sun.range = kSunRange;
}

// The stream must stand behind the record size, which Write puts first and this does not read. The
// chain stops at the first failed field, so a false result leaves the earlier fields already
// overwritten.
bool EnvironmentSettings::Read(WorldStream& stream) {
    float ignoredY = 0.0f;
    std::int32_t ignored = 0;
    // The sun's y is read to keep the stream in step and then dropped, as the fixed downward value
    // is used instead.
    bool whole = ReadColour(stream, ambientColour) && ReadColour(stream, sunColour) &&
                 ReadFloat(stream, sunDirectionX) && ReadFloat(stream, ignoredY) && ReadFloat(stream, sunDirectionZ) &&
                 ReadInt32(stream, fogColour[0]) && ReadInt32(stream, fogColour[1]) &&
                 ReadInt32(stream, fogColour[2]) && ReadFloat(stream, fogStart) && ReadName(stream, cloudTexture) &&
                 ReadName(stream, backgroundTexture) && ReadName(stream, horizonTexture) &&
                 ReadFloat(stream, reserved2) && ReadFloat(stream, reserved1);
    for (std::int32_t i = 0; whole && i < kIgnoredInts; ++i) {
        whole = ReadInt32(stream, ignored);
    }
    return whole && ReadFloat(stream, fogEnd) && ReadInt32(stream, ignored) && SkipBytes(stream, kReservedBytes);
}

// Behind the size come 324 bytes of fields, 240 of them the three names, and 2040 reserved bytes,
// 2364 in all. A field added here has to come out of the reserved bytes, in Read as well, to keep
// that length.
bool EnvironmentSettings::Write(WorldStream& stream) const {
    WriteInt32(stream, kRecordSize);
    WriteColour(stream, ambientColour);
    WriteColour(stream, sunColour);
    WriteFloat(stream, sunDirectionX);
    WriteFloat(stream, kSunDirectionY);
    WriteFloat(stream, sunDirectionZ);
    for (const std::int32_t component : fogColour) {
        WriteInt32(stream, component);
    }
    WriteFloat(stream, fogStart);
    WriteName(stream, cloudTexture);
    WriteName(stream, backgroundTexture);
    WriteName(stream, horizonTexture);
    // The second reserved value comes before the first, in the order Read takes them.
    WriteFloat(stream, reserved2);
    WriteFloat(stream, reserved1);
    for (std::int32_t i = 0; i < kIgnoredInts; ++i) {
        WriteInt32(stream, 0);
    }
    WriteFloat(stream, fogEnd);
    WriteInt32(stream, 0);
    const std::array<char, kReservedBytes> reserved{};
    stream.Write(reserved.data(), 1, kReservedBytes);
    return true;
}

void EnvironmentSettings::Apply() {
    SetCameraFogDistance();
    ApplySkyTextures();
}

void EnvironmentSettings::SetCameraFogDistance() const {
    if (engine::Camera* camera = TheEnvironment.camera) {
        // The fog start is a fraction of the far plane: 0.5 with a far plane of 1000 puts the fog
        // at 500.
        camera->fogPlane = camera->farPlane * fogStart;
    }
}

void EnvironmentSettings::ApplySkyTextures() const {
    if (SkyClass* sky = TheEnvironment.sky) {
        sky->SetBackgroundTexture(backgroundTexture.data());
        sky->SetCloudTexture(cloudTexture.data());
        sky->SetHorizonTexture(horizonTexture.data());
    }
}

std::uint32_t EnvironmentSettings::FogColourArgb() const {
    // The components 100, 150 and 200 give 0xFF6496C8.
    return kOpaque | ColourComponent(fogColour[0]) << 16 | ColourComponent(fogColour[1]) << 8 |
           ColourComponent(fogColour[2]);
}

void EnvironmentSettings::ApplyFog() const {
    platform::d3d::Device* device = TheEnvironment.device;
    if (device == nullptr) {
        return;
    }
    using platform::d3d::RenderState;
    device->SetRenderState(RenderState::FogEnable, 1);
    device->SetRenderState(RenderState::FogTableMode, platform::d3d::FogMode::Linear);
    device->SetRenderState(RenderState::FogColor, FogColourArgb());
    // The device takes render states as 32-bit words, so the float's bits are passed unchanged; a
    // conversion to integer would turn 1.0 into 1 where 0x3F800000 is expected.
    device->SetRenderState(RenderState::FogStart, std::bit_cast<std::uint32_t>(fogStart * kFogDistance));
    device->SetRenderState(RenderState::FogEnd, std::bit_cast<std::uint32_t>(fogEnd * kFogDistance));
}

// May be called again: each light is made just once, while the sun's colour and direction are
// renewed on each call. The ambient colour is given at creation alone.
void EnvironmentSettings::CreateLights() {
    engine::EngineWorld* world = TheEnvironment.world;
    if (world == nullptr) {
        return;
    }
    if (ambientLight == nullptr) {
        ambientLight = engine::LightCreate(engine::LightAmbient);
        engine::EngineFrame* frame = ambientLight != nullptr ? engine::FrameCreate() : nullptr;
        if (frame != nullptr) {
            engine::LightSetRadius(ambientLight, kLightRadius);
            const engine::LightColor colour{ambientColour[0], ambientColour[1], ambientColour[2], ambientColour[3]};
            engine::LightSetColor(ambientLight, &colour);
            engine::FrameTranslate(frame, &kAmbientLightPlace, engine::MatrixCombineReplace);
            // The light takes its place in the world from its frame, so it gets the frame before
            // it is added.
            engine::LightSetFrame(ambientLight, frame);
            engine::WorldAddLight(world, ambientLight);
        }
    }
    if (sunLight == nullptr) {
        sunLight = engine::LightCreate(engine::LightDirectional);
        engine::EngineFrame* frame = sunLight != nullptr ? engine::FrameCreate() : nullptr;
        if (frame != nullptr) {
            engine::LightSetConeAngle(sunLight, kSunConeAngle);
            engine::LightSetRadius(sunLight, kLightRadius);
            engine::FrameTranslate(frame, &kSunLightPlace, engine::MatrixCombineReplace);
            engine::LightSetFrame(sunLight, frame);
            engine::WorldAddLight(world, sunLight);
        }
    }
    BuildSunLight();
    // A sun light whose frame could not be made is kept without one, so both are tested before it
    // is turned.
    if (sunLight != nullptr && engine::LightGetFrame(sunLight) != nullptr) {
        engine::Matrix turn = engine::kMatrixIdentity;
        // The horizontal parts are reversed against the direction in lights[0], the downward part
        // is not: x of 0.5 and z of 0.25 give (-0.5, -1, -0.25).
        QN_Util::OrientationFromDirection(&turn, {-sunDirectionX, kSunDirectionY, -sunDirectionZ});
        // Replacing the frame's matrix replaces its position too, so the turn has to carry the
        // light's place.
        turn.position = kSunLightPlace;
        engine::FrameTransform(engine::LightGetFrame(sunLight), &turn, engine::MatrixCombineReplace);
        const engine::LightColor colour{sunColour[0], sunColour[1], sunColour[2], sunColour[3]};
        engine::LightSetColor(sunLight, &colour);
    }
}
