#pragma once

#include "battle/SupportFireSignals.h"
#include "combat/FireEffects.h"
#include "world/effects/TracerLinks.h"

// Combat's shots and support fire's marker smoke shown by the world's effect pools, while the environment has made
// them; without them they show nothing.
class WorldFireEffects : public combat::FireEffects {
public:
    void add_tracer(const engine::Vector3& from, const engine::Vector3& to, float length, std::int32_t weaponClass,
                    std::int32_t weaponInstance) override;
    void add_mount_flash(std::int32_t teamRecord, std::int32_t position, std::int32_t flashType, float scale) override;
    void add_main_gun_flash(std::int32_t teamRecord, std::int32_t flashFrame, std::int32_t flashType,
                            float scale) override;
    void add_explosion(std::int32_t weaponRow, const engine::Vector3& point, float size, std::int32_t type,
                       float heading) override;
    void add_smoke(std::int32_t count, const engine::Vector3& point, float lifetime, std::int32_t emissions,
                   float startSize, float endSize, std::int32_t set) override;
    void launch_grenade(std::int32_t side, const engine::Vector3& from, const engine::Vector3& to,
                        float arcHeight) override;
};

// Support fire's marker smoke in the world's smoke, its sounds through the sound system and its warnings in the
// battle's message queue.
class WorldSupportFireSignals : public battle::SupportFireSignals {
public:
    void add_marker_smoke(const battle::MarkerSmoke& smoke) override;
    void play_sound(std::int32_t sound, const engine::Vector3& point) override;
    void post_side_event(std::int32_t type, battle::Side side) override;
};

// Where a tracer ends: the dirt kick-ups and the firing weapon's cartridges per shot from the battle's weapon table.
class WorldTracerLinks : public TracerLinks {
public:
    std::int32_t CartridgesPerShot(std::int32_t weaponInstance) const override;
    void KickDirt(const DirtKick& kick) override;
};
