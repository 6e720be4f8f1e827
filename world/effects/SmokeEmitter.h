#pragma once

#include "world/effects/EffectSprites.h"

#include <array>
#include <cstdint>
#include <vector>

// One sprite of a smoke or fire emitter.
struct SmokeParticle {
    bool dead = true;
    float age = 0.0f;
    float frameTimer = 0.0f;
    float lifetime = 0.0f;
    engine::Vector3 position{};
    // Fire: the point it was emitted at, which it sways about.
    engine::Vector3 anchor{};
    float sway = 0.0f;
    // Fire: the frame at which the sequence jumps to another.
    std::int32_t targetFrame = 0;
    // Its absolute value is drawn: smoke runs its frames forward and back.
    std::int32_t frame = 0;
    std::int32_t set = 0;
};

// Releases its particles one by one at a steady rate for a set number of emissions; each rises, drifts, grows and
// fades over its lifetime. Sets: 0 and 2 brown smoke, 1 white smoke, 3 flames, 4 smoke screens drawn white.
class SmokeEmitter {
public:
    static constexpr std::int32_t kSets = 5;
    static constexpr std::int32_t kFireSet = 3;
    static constexpr float kFrameSeconds = 0.06666667f;

    struct Start {
        std::int32_t count = 0;
        engine::Vector3 position{};
        float lifetime = 0.0f;
        std::int32_t emissions = 0;
        float startSize = 1.0f;
        float endSize = 1.0f;
        std::int32_t set = 0;
    };

    SmokeEmitter();
    ~SmokeEmitter();
    SmokeEmitter(const SmokeEmitter&) = delete;
    SmokeEmitter& operator=(const SmokeEmitter&) = delete;

    // A fire also damages the building there, hurts the units around it and flags the ground cells. A count of 0
    // emits nothing and is finished at its first update.
    void Begin(const Start& start);
    // Ends the emissions at once; a fire's ground flags are cleared.
    void Stop();
    void Update(float stepSeconds);
    void Render();

    static std::int32_t SetFrames(std::int32_t set);
    // The particle's alpha and size at the fraction of its life.
    float ParticleAlpha(float f) const;
    engine::Vector3 ParticleScale(float f) const;

    bool Active() const { return active_; }
    bool Finished() const { return finished_; }
    std::int32_t LiveCount() const { return liveCount_; }
    std::int32_t Remaining() const { return remaining_; }
    float EmissionInterval() const { return interval_; }
    float EndSize() const { return endSize_; }
    const engine::Vector3& Position() const { return position_; }
    const std::vector<SmokeParticle>& Particles() const { return particles_; }
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

private:
    void Emit(SmokeParticle& particle);
    void UpdateParticle(SmokeParticle& particle, float stepSeconds) const;
    void DrawParticle(platform::d3d::Device& device, const SmokeParticle& particle);

    std::array<SpriteVertex, 4> quad_ = CentredQuad();
    std::vector<SmokeParticle> particles_;
    engine::Vector3 position_{};
    std::int32_t remaining_ = 0;
    float timer_ = 0.0f;
    float interval_ = 0.0f;
    float lifetime_ = 0.0f;
    float startSize_ = 1.0f;
    float endSize_ = 1.0f;
    std::int32_t set_ = 0;
    platform::d3d::Material material_ = WhiteEffectMaterial();
    std::int32_t liveCount_ = 0;
    bool active_ = false;
    bool finished_ = false;
};
