#pragma once

#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "world/effects/EffectSprites.h"

#include <array>
#include <cstdint>

// A short red mist where a soldier is hit, built like the other sprite pools; the battle never makes one.
struct BloodMist {
    float scale = 1.0f;
    float frameTimer = 0.0f;
    engine::Vector3 position{};
    std::int32_t frame = 0;
    float frameDuration = 0.0666666701f;
    bool active = false;
};

class BloodMistController : public shell::Renderable, public shell::Updateable {
public:
    static constexpr std::size_t kPoolSize = 10;
    static constexpr std::int32_t kFrames = 31;

    BloodMistController();
    ~BloodMistController() override;
    BloodMistController(const BloodMistController&) = delete;
    BloodMistController& operator=(const BloodMistController&) = delete;

    // The slot taken: the first idle one, slot 0 when all are live.
    std::int32_t Add(float x, float y, float z, float scale);
    void ClearAll();
    void Update(float stepSeconds) override;
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }

    // Whole until three quarters of the frames have passed, then falling to nothing at the last.
    static float Alpha(std::int32_t frame);
    const std::array<BloodMist, kPoolSize>& Records() const { return pool_; }

private:
    EffectTextures textures_{kFrames};
    std::array<BloodMist, kPoolSize> pool_{};
    std::array<SpriteVertex, 4> quad_ = StandingQuad();
    platform::d3d::Material material_ = WhiteEffectMaterial();
};
