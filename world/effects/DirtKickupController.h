#pragma once

#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "world/effects/EffectSprites.h"

#include <array>
#include <cstdint>

// A puff of dirt thrown up where a shot strikes the ground: 15 frames standing on its foot point. A record with a
// trail count of 1 or more also throws further puffs, one per step at its offset once its interval has passed.
struct DirtKickup {
    static constexpr float kDefaultFrameDuration = 0.0303030312f;

    float scale = 1.0f;
    float frameTimer = 0.0f;
    engine::Vector3 position{};
    std::int32_t frame = 0;
    float frameDuration = kDefaultFrameDuration;
    std::int32_t sequenceSet = 0;
    bool active = false;
    std::int32_t trailCount = 0;
    float trailInterval = -1.0f;
    float trailTimer = 0.0f;
    engine::Vector3 trailOffset{};
};

class DirtKickupController : public shell::Renderable, public shell::Updateable {
public:
    static constexpr std::size_t kPoolSize = 200;
    static constexpr std::int32_t kFrames = 15;

    DirtKickupController();
    ~DirtKickupController() override;
    DirtKickupController(const DirtKickupController&) = delete;
    DirtKickupController& operator=(const DirtKickupController&) = delete;

    // The slot taken; the trail fields stay as the slot last held them, for the caller to set at once.
    std::int32_t Add(float x, float y, float z, float scale, std::int32_t sequenceSet, float frameDuration);
    void ClearAll();
    void Update(float stepSeconds) override;
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }

    DirtKickup& Record(std::int32_t slot) { return pool_[static_cast<std::size_t>(slot)]; }
    const std::array<DirtKickup, kPoolSize>& Records() const { return pool_; }
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

private:
    void UpdateRecord(std::size_t slot, float stepSeconds);

    EffectTextures textures_{kFrames};
    std::int32_t poolCounter_ = 0;
    std::array<DirtKickup, kPoolSize> pool_{};
    std::array<SpriteVertex, 4> quad_ = StandingQuad();
    platform::d3d::Material material_ = WhiteEffectMaterial();
};
