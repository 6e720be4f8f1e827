#pragma once

#include "shell/base/Updateable.h"
#include "world/Environment.h"
#include "world/lights/LightRecord.h"

#include <array>
#include <cstdint>

namespace engine {
struct EngineFrame;
struct EngineWorld;
struct Light;
} // namespace engine

// The battle map's lights: an ambient colour with its engine light, and 64 records from chunk 23 of the world file.
// Records live through the whole run; a world load overwrites them, the environment's reset turns off those in the
// world. View state only: nothing the battle simulates reads them, so none of it joins the battle-state hash.
class LightSystemClass : public shell::Updateable, public FrameLighting {
public:
    static constexpr std::int32_t kUpdatePriority = -50;
    static constexpr std::int32_t kRecords = 64;
    static constexpr std::int32_t kPayloadSize = 20 + kRecords * LightRecord::kFileSize;

    // Lights are added to and taken from `world` (none: they stay out of any world).
    explicit LightSystemClass(engine::EngineWorld* world);
    ~LightSystemClass() override;
    LightSystemClass(const LightSystemClass&) = delete;
    LightSystemClass& operator=(const LightSystemClass&) = delete;

    // The chunk's payload. The whole payload is read before anything changes: a stream that ends inside it is
    // reported and refused (false), the lights staying as they were. No stream does nothing.
    bool Read(WorldStream* stream);
    void Write(WorldStream& stream) const;
    std::int32_t GetSerializedSize() const { return kPayloadSize; }

    void SetAmbient(float red, float green, float blue, float alpha);
    // Skipped while the network is stalled or paused: the lights do not follow their frames then.
    void Update(float stepSeconds) override;
    // Lighting on, the ambient colour and one device light per active record; once until ApplyLights.
    void PrepareFrame() override;
    // The ambient render state put back as PrepareFrame found it; the device lights stay set.
    void ApplyLights() override;
    // The lights in the world go out; the stored value becomes 0.
    void Reset();

    // Present but not called in play: each marks its record dirty.
    // The first inactive record from 1 to 63 made active: its index, -1 when all are.
    std::int32_t AddLight();
    // Null outside 0 to 63.
    LightRecord* GetRecord(std::int32_t index);
    void AttachToFrame(std::int32_t index, engine::EngineFrame* frame);
    void SetInWorld(std::int32_t index, bool inWorld);

    const std::array<float, 4>& Ambient() const { return ambient_; }
    engine::Light* AmbientLight() const { return ambientLight_; }
    std::int32_t StoredValue() const { return storedValue_; }
    std::int32_t DeviceLightCount() const { return deviceLightCount_; }
    bool DeviceLightingOn() const { return deviceLightingOn_; }

private:
    void EnsureAmbientLight();

    engine::EngineWorld* world_;
    std::array<float, 4> ambient_{0.6f, 0.6f, 0.6f, 0.6f};
    std::int32_t deviceLightCount_ = 0;
    std::uint32_t savedAmbient_ = 0;
    std::array<LightRecord, kRecords> records_{};
    std::int32_t storedValue_ = 0;
    bool deviceLightingOn_ = false;
    engine::Light* ambientLight_ = nullptr;
};

// The environment's light system, which reads the world file's lights chunk; null until made.
inline LightSystemClass* EnvironmentLights = nullptr;
