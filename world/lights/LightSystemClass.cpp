/*
 * Runs the map's lights for two renderers: engine lights in the engine world, and lights set on
 * the graphics device while device lighting is on. Switching a record or its place in the world
 * only marks it dirty, and Update carries the change out on the next running step. PrepareFrame
 * and ApplyLights form a pair: the first saves the device's ambient colour and sets the active
 * records, the second puts that colour back. The map's own ambient colour lives apart from the
 * records, with an engine light to itself.
 */
#include "world/lights/LightSystemClass.h"

#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightTies.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "shell/base/Neighbours.h"
#include "world/WorldDebug.h"
#include "world/file/WorldStream.h"
#include "world/file/WorldStreamFields.h"

namespace {

// A colour channel as a byte: x 255 and truncated. Values outside 0 to 1 (or not numbers) in a file are held to the
// byte's range rather than cast out of it.
std::uint32_t ChannelByte(float value) {
    const float scaled = value * 255.0f;
    // Written as a negation because NaN fails every comparison and so ends here too, before the
    // cast. In range, 0.5 gives 127.5 and then 127.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    return scaled >= 255.0f ? 255u : static_cast<std::uint32_t>(scaled);
}

// The array holds red, green, blue, alpha, while the packed value has alpha on top: {1, 0.5, 0, 1}
// becomes 0xFFFF7F00.
std::uint32_t ArgbOf(const std::array<float, 4>& c) {
    return ChannelByte(c[3]) << 24 | ChannelByte(c[0]) << 16 | ChannelByte(c[1]) << 8 | ChannelByte(c[2]);
}

} // namespace

LightSystemClass::LightSystemClass(engine::EngineWorld* world)
    : Updateable(kUpdatePriority, "Light System"), world_(world) {
    EnsureAmbientLight();
}

// The engine world must still exist here, as the lights are taken out of it before they are
// destroyed.
LightSystemClass::~LightSystemClass() {
    if (ambientLight_ != nullptr) {
        if (engine::EngineWorld* world = engine::LightGetWorld(ambientLight_)) {
            engine::WorldRemoveLight(world, ambientLight_);
        }
        engine::LightDestroy(ambientLight_);
    }
    for (LightRecord& record : records_) {
        record.DestroyEngineLight();
    }
}

bool LightSystemClass::Read(WorldStream* stream) {
    if (stream == nullptr) {
        return false;
    }
    std::int32_t storedValue = 0;
    std::array<float, 4> ambient{};
    // Only the file's fields are staged; the engine and device lights stay with the records they belong to.
    std::array<LightRecord, kRecords> read{};
    // Once a read fails, whole stays false and the remaining reads are skipped.
    bool whole = ReadInt32(*stream, storedValue);
    for (float& channel : ambient) {
        whole = whole && ReadFloat(*stream, channel);
    }
    for (LightRecord& record : read) {
        whole = whole && record.ReadFields(*stream);
    }
    if (!whole) {
        WorldDebug("LightSystemClass::Read(): the lights chunk ends early; the lights stay as they were.\n");
        return false;
    }
    storedValue_ = storedValue;
    for (std::size_t k = 0; k < records_.size(); ++k) {
        LightRecord& record = records_[k];
        // The staged record has a null engine light; without carrying these two over, the
        // assignment would lose the light and its frame.
        engine::Light* engineLight = record.engineLight;
        const bool ownsFrame = record.ownsFrame;
        record = read[k];
        record.engineLight = engineLight;
        record.ownsFrame = ownsFrame;
        // Applied at once, not left to Update: Update first copies the frame's placement into the
        // record, which would replace the position just read with the old one.
        if (record.active) {
            record.BuildDeviceLight();
            record.ApplyEngineLight(world_);
        }
        // Lets the next Update destroy the engine light of a record that the file made inactive.
        record.dirty = true;
    }
    SetAmbient(ambient[0], ambient[1], ambient[2], ambient[3]);
    return true;
}

void LightSystemClass::Write(WorldStream& stream) const {
    WriteInt32(stream, storedValue_);
    for (const float channel : ambient_) {
        WriteFloat(stream, channel);
    }
    for (const LightRecord& record : records_) {
        record.WriteFields(stream);
    }
}

void LightSystemClass::SetAmbient(float red, float green, float blue, float alpha) {
    ambient_ = {red, green, blue, alpha};
    EnsureAmbientLight();
}

// Creates the light on the first call that can and sets its colour on every call, so a failed
// creation is tried again later. It joins the world only when created.
void LightSystemClass::EnsureAmbientLight() {
    if (ambientLight_ == nullptr) {
        ambientLight_ = engine::LightCreate(engine::LightAmbient);
        if (ambientLight_ == nullptr) {
            return;
        }
        if (world_ != nullptr) {
            engine::WorldAddLight(world_, ambientLight_);
        }
    }
    const engine::LightColor colour{ambient_[0], ambient_[1], ambient_[2], ambient_[3]};
    engine::LightSetColor(ambientLight_, &colour);
}

void LightSystemClass::Update(float /*stepSeconds*/) {
    // Dirty flags stay set through a stall or pause, so the changes wait for the first running
    // step.
    if (shell::Net().Stalled() || shell::Net().Paused()) {
        return;
    }
    for (LightRecord& record : records_) {
        // A light on a frame is refreshed each step even when clean, because the frame may have
        // moved.
        if (record.dirty || record.OwnsFramedLight()) {
            record.Update(world_);
        }
    }
}

void LightSystemClass::PrepareFrame() {
    platform::d3d::Device* device = TheEnvironment.device;
    // A second call before ApplyLights must not get through: it would save the map's ambient
    // colour as the device's own.
    if (deviceLightingOn_ || device == nullptr) {
        return;
    }
    using platform::d3d::RenderState;
    device->SetRenderState(RenderState::Lighting, 1);
    device->GetRenderState(RenderState::Ambient, savedAmbient_);
    device->SetRenderState(RenderState::Ambient, ArgbOf(ambient_));
    deviceLightCount_ = 0;
    for (const LightRecord& record : records_) {
        if (!record.active) {
            continue;
        }
        // Active records are packed without gaps: records 0, 3 and 7 get device indices 0, 1 and
        // 2. One that is out of the world still takes an index, but is disabled.
        const auto index = static_cast<std::uint32_t>(deviceLightCount_);
        device->SetLight(index, record.deviceLight);
        // The device refuses lights past its own limit; those records simply stay dark.
        device->LightEnable(index, record.inWorld);
        ++deviceLightCount_;
    }
    deviceLightingOn_ = true;
}

void LightSystemClass::ApplyLights() {
    if (!deviceLightingOn_) {
        return;
    }
    // The device can be gone by now; the flag is cleared either way, so that the next PrepareFrame
    // runs.
    if (platform::d3d::Device* device = TheEnvironment.device) {
        device->SetRenderState(platform::d3d::RenderState::Ambient, savedAmbient_);
    }
    deviceLightCount_ = 0;
    deviceLightingOn_ = false;
    EnsureAmbientLight();
}

// Switches off only the records whose engine light is in a world; the ambient colour stays.
void LightSystemClass::Reset() {
    for (LightRecord& record : records_) {
        if (record.engineLight != nullptr && engine::LightGetWorld(record.engineLight) != nullptr) {
            record.active = false;
            record.dirty = true;
        }
    }
    // Destroys those lights now instead of at the next step, unless the net is stalled or paused,
    // when they stay dirty until a later Update.
    Update(0.0f);
    storedValue_ = 0;
}

// The search starts at 1, so record 0 is not handed out. The record keeps its earlier field
// values, inWorld included, and its engine light is made by the next Update. With no free record
// the result is -1.
std::int32_t LightSystemClass::AddLight() {
    for (std::int32_t index = 1; index < kRecords; ++index) {
        LightRecord& record = records_[static_cast<std::size_t>(index)];
        if (!record.active) {
            record.active = true;
            record.dirty = true;
            return index;
        }
    }
    return -1;
}

LightRecord* LightSystemClass::GetRecord(std::int32_t index) {
    return index >= 0 && index < kRecords ? &records_[static_cast<std::size_t>(index)] : nullptr;
}

void LightSystemClass::AttachToFrame(std::int32_t index, engine::EngineFrame* frame) {
    if (LightRecord* record = GetRecord(index)) {
        record->AttachToFrame(frame);
    }
}

void LightSystemClass::SetInWorld(std::int32_t index, bool inWorld) {
    if (LightRecord* record = GetRecord(index)) {
        // Device lighting follows this flag at the next PrepareFrame, the engine light at the next
        // Update.
        record->inWorld = inWorld;
        record->dirty = true;
    }
}
