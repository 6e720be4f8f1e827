#pragma once

#include "engine/core/math/Vector.h"
#include "platform/d3d/Lighting.h"
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "world/collide/RowMatrix.h"
#include "world/effects/EffectMesh.h"

#include <array>
#include <cstdint>

namespace engine {
struct EngineTexture;
}
namespace QN_Util {
class StateHasher;
}

// One bullet or shell in flight, drawn as a glowing streak from the muzzle towards the impact.
struct Tracer {
    bool lightCarrier = false;
    bool kicksDirt = false;
    float progress = 0.0f;
    bool active = false;
    engine::Vector3 start{};
    engine::Vector3 end{};
    engine::Vector3 current{};
    // The firing weapon instance, or TracerLinks::kNoWeapon.
    std::int32_t weapon = -1;
    std::array<float, 4> lightColourStart{5.0f, 0.4f, 0.4f, 5.0f};
    std::array<float, 4> lightColourEnd{5.0f, 0.4f, 0.4f, 5.0f};
    float speed = 0.0f;
    float advance = 0.0f;
    std::int32_t kind = 0;
};

// The streak's world transform: the mesh scaled along its length by the fraction travelled, pitched and turned onto
// the tracer's line and placed by its kind: an anti-tank streak grows from the muzzle, a flame's stands halfway along,
// every other trails behind the head.
RowMatrix StreakTransform(const Tracer& tracer);

// The battle's tracers: 64 records that shots add and the lock-step update moves, so they are simulation state and
// join the battle-state hash. Drawn additively before the 3D world.
class TracerControllerClass : public shell::Updateable, public shell::Renderable {
public:
    static constexpr std::int32_t kPoolSize = 64;
    static constexpr std::int32_t kKinds = 14;
    static constexpr std::int32_t kAntiTank = 4;
    static constexpr std::int32_t kFlame = 5;
    static constexpr float kStreakHalfWidth = 0.72f;
    static constexpr float kStreakLength = 28.8f;

    TracerControllerClass();
    ~TracerControllerClass() override;
    TracerControllerClass(const TracerControllerClass&) = delete;
    TracerControllerClass& operator=(const TracerControllerClass&) = delete;

    // The first free slot, slot 0 when all are live. `ignored` is kept in the call only because the fire code passes
    // a length the streak does not use.
    std::int32_t AddTracer(const engine::Vector3& from, const engine::Vector3& to, float ignored, std::int32_t kind,
                           std::int32_t weapon, bool kicksDirt);
    void ClearAll();
    // Skipped while the network is stalled or paused.
    void Update(float stepSeconds) override;
    void Render() override;
    // Four times the live tracers; nothing asks.
    std::int32_t GetRenderKind() override { return 4 * liveCount_; }

    // Not used in play: the tracer in `slot` carries the tracer light while no other does; false otherwise.
    bool ClaimLight(std::int32_t slot);
    const platform::d3d::Light& TracerLight() const { return light_; }
    bool TracerLightOn() const { return lightOn_; }

    static float SpeedOfKind(std::int32_t kind);
    const Tracer& Record(std::int32_t slot) const { return pool_[static_cast<std::size_t>(slot)]; }
    std::int32_t LiveCount() const { return liveCount_; }
    engine::EngineTexture* Texture(std::int32_t kind) const { return textures_[static_cast<std::size_t>(kind)]; }
    const CrossedQuads& Mesh() const { return mesh_; }
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

private:
    void UpdateTracer(Tracer& tracer, float stepSeconds);
    void EndTracer(Tracer& tracer);
    void FollowWithLight(const Tracer& tracer);

    std::int32_t liveCount_ = 0;
    std::array<Tracer, kPoolSize> pool_{};
    std::array<engine::EngineTexture*, kKinds> textures_{};
    CrossedQuads mesh_;
    Tracer* lightCarrier_ = nullptr;
    platform::d3d::Light light_{};
    bool lightOn_ = false;
};

// The controller the environment made; null while there is none.
inline TracerControllerClass* CurrentTracerController = nullptr;
