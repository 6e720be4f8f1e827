#pragma once

#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "world/effects/EffectSprites.h"

#include <array>
#include <cstdint>

// The flash and rising smoke puff of a shell or grenade landing. On its way it throws debris, then leaves a shell
// hole, and one over a building stands on the building's floor.
struct GrenadeExplosion {
    static constexpr float kDefaultFrameDuration = 0.0666666701f;

    float scale = 1.0f;
    float frameTimer = 0.0f;
    engine::Vector3 position{};
    std::int32_t frame = 0;
    // Advanced by drawing only.
    std::int32_t smokeFrame = 0;
    engine::Vector3 smokePosition{};
    float frameDuration = kDefaultFrameDuration;
    // 0 armour-piercing, 1 high explosive, 2 fire, 3 smoke.
    std::int32_t kind = 1;
    std::int32_t variant = 1;
    std::int32_t rotation = 0;
    std::uint8_t scorch = 0;
    bool active = false;
    bool holePlaced = false;
    bool debrisSpawned = false;
    std::int32_t weapon = 0;
};

class GrenadeExplosionController : public shell::Renderable, public shell::Updateable {
public:
    static constexpr std::size_t kPoolSize = 20;
    static constexpr std::int32_t kKinds = 4;
    static constexpr std::int32_t kSequenceFrames = 45;
    static constexpr std::int32_t kSmokeFrames = 16;
    static constexpr std::int32_t kKindEntries = 3 * kSequenceFrames;
    static constexpr std::int32_t kFrames = 90;
    static constexpr std::int32_t kHoleFrame = 5;
    static constexpr float kSmokeRise = 0.2f;

    GrenadeExplosionController();
    ~GrenadeExplosionController() override;
    GrenadeExplosionController(const GrenadeExplosionController&) = delete;
    GrenadeExplosionController& operator=(const GrenadeExplosionController&) = delete;

    void Add(std::int32_t weapon, float x, float y, float z, float scale, std::int32_t kind, float heading,
             std::uint8_t scorch, float frameDuration);
    // Ends every explosion, so that one battle's leave no holes or debris in the next.
    void ClearAll();
    void Update(float stepSeconds) override;
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }

    // The smoke puff's alpha at a frame: whole for the first half, then fading to nothing.
    static float SmokeAlpha(std::int32_t frame);

    const std::array<GrenadeExplosion, kPoolSize>& Records() const { return pool_; }
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

private:
    void UpdateRecord(GrenadeExplosion& record, float stepSeconds);

    EffectTextures textures_{static_cast<std::size_t>(kKinds * kKindEntries)};
    std::int32_t poolCounter_ = 0;
    std::array<GrenadeExplosion, kPoolSize> pool_{};
    std::array<SpriteVertex, 4> quad_ = StandingQuad();
    platform::d3d::Material material_ = WhiteEffectMaterial();
};
