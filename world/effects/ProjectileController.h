#pragma once

#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "util/2d/Texture.h"
#include "util/RefPtr.h"
#include "world/effects/EffectSprites.h"

#include <array>
#include <cstdint>
#include <memory>

class MeshSnapshot;

// A thrown grenade in flight: a small spinning model on a ballistic arc that stops sinking at the ground.
struct Projectile {
    // 0 the Allied model, 1 the Axis one; any other side is never drawn.
    std::int32_t side = 0;
    engine::Vector3 position{};
    engine::Vector3 velocity{};
    engine::Vector3 destination{};
    std::array<float, 3> spinRate{};
    std::array<float, 3> spinAngle{};
    float elapsed = 0.0f;
    float flightTime = 0.0f;
    bool active = false;
};

class ProjectileController : public shell::Renderable, public shell::Updateable {
public:
    static constexpr std::size_t kPoolSize = 200;
    static constexpr std::int32_t kSides = 2;
    static constexpr float kGravity = 9.8f;

    ProjectileController();
    ~ProjectileController() override;
    ProjectileController(const ProjectileController&) = delete;
    ProjectileController& operator=(const ProjectileController&) = delete;

    // Thrown to reach the target's x and z at its starting height after the flight time, rising at least `arc`
    // above the start. A throw with no rise lands at once: its flight time is 0 and it does not move.
    Projectile& Launch(std::int32_t side, float arc, float fromX, float fromY, float fromZ, float toX, float toY,
                       float toZ);
    Projectile& Add(std::int32_t side, const engine::Vector3& position, const engine::Vector3& velocity,
                    float flightTime);
    void ClearAll();
    void Update(float stepSeconds) override;
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }

    const std::array<Projectile, kPoolSize>& Records() const { return pool_; }
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

private:
    void DrawRecord(platform::d3d::Device& device, const Projectile& record) const;

    std::array<std::unique_ptr<MeshSnapshot>, kSides> models_;
    std::array<QN_Util::RefPtr<QN_Util::Texture>, kSides> textures_;
    std::int32_t poolCounter_ = 0;
    std::array<Projectile, kPoolSize> pool_{};
    platform::d3d::Material material_ = WhiteEffectMaterial();
};
