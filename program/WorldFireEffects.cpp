#include "program/WorldFireEffects.h"

#include "world/Environment.h"
#include "world/effects/GrenadeExplosionController.h"
#include "world/effects/ProjectileController.h"
#include "world/effects/SmokeController.h"

namespace {

constexpr std::uint8_t kScorched = 1;
// 50 and 80 degrees a second.
constexpr float kGrenadeSpinX = 0.87266463f;
constexpr float kGrenadeSpinY = 1.39626348f;
constexpr float kMillisecondsPerSecond = 1000.0f;

} // namespace

void WorldFireEffects::add_explosion(std::int32_t weaponRow, const engine::Vector3& point, float size,
                                     std::int32_t type, float heading) {
    if (GrenadeExplosionController* explosions = TheEnvironment.grenadeExplosions) {
        explosions->Add(weaponRow, point.x, point.y, point.z, size, type, heading, kScorched,
                        GrenadeExplosion::kDefaultFrameDuration);
    }
}

void WorldFireEffects::add_smoke(std::int32_t count, const engine::Vector3& point, float lifetime,
                                 std::int32_t emissions, float startSize, float endSize, std::int32_t set) {
    if (SmokeController* smoke = TheEnvironment.smoke) {
        smoke->AddSmoke(count, point.x, point.y, point.z, lifetime, emissions, startSize, endSize, set);
    }
}

void WorldFireEffects::launch_grenade(std::int32_t side, const engine::Vector3& from, const engine::Vector3& to,
                                      float arcHeight) {
    if (ProjectileController* projectiles = TheEnvironment.projectiles) {
        Projectile& grenade = projectiles->Launch(side, arcHeight, from.x, from.y, from.z, to.x, to.y, to.z);
        grenade.spinRate[0] = kGrenadeSpinX;
        grenade.spinRate[1] = kGrenadeSpinY;
    }
}

void WorldSupportFireSignals::add_marker_smoke(const battle::MarkerSmoke& smoke) {
    SupportFireSignals::add_marker_smoke(smoke);
    if (SmokeController* controller = TheEnvironment.smoke) {
        controller->AddSmoke(smoke.count, smoke.point.x, smoke.point.y, smoke.point.z,
                             static_cast<float>(smoke.lifetime_ms) / kMillisecondsPerSecond, smoke.emissions,
                             smoke.start_size, smoke.end_size, smoke.sprite_set);
    }
}
