#pragma once

#include "battle/SupportFireSignals.h"
#include "combat/FireEffects.h"

// Combat's shots and support fire's marker smoke shown by the world's effect pools, while the environment has made
// them; without them they show nothing.
class WorldFireEffects : public combat::FireEffects {
public:
    void add_explosion(std::int32_t weaponRow, const engine::Vector3& point, float size, std::int32_t type,
                       float heading) override;
    void add_smoke(std::int32_t count, const engine::Vector3& point, float lifetime, std::int32_t emissions,
                   float startSize, float endSize, std::int32_t set) override;
    void launch_grenade(std::int32_t side, const engine::Vector3& from, const engine::Vector3& to,
                        float arcHeight) override;
};

class WorldSupportFireSignals : public battle::SupportFireSignals {
public:
    void add_marker_smoke(const battle::MarkerSmoke& smoke) override;
};
