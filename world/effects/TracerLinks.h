#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

// What a tracer needs from outside the world where it ends: the firing weapon's cartridges per shot (the battle's
// weapon table) and the dirt it throws up (the dirt kick-ups). Installed while a battle's simulation runs; without
// it a tracer ends without throwing dirt.
class TracerLinks {
public:
    static constexpr std::int32_t kNoWeapon = -1;

    struct DirtKick {
        engine::Vector3 ground{};
        float scale = 0.0f;
        std::int32_t sequenceSet = 0;
        float frameDuration = 0.0f;
        // Set on the new kick-up at once: the trail starts after the interval, one offset along.
        float trailInterval = 0.0f;
        float trailOffsetX = 0.0f;
        std::int32_t trailCount = 0;
    };

    virtual ~TracerLinks() = default;
    virtual std::int32_t CartridgesPerShot(std::int32_t weaponInstance) const = 0;
    virtual void KickDirt(const DirtKick& kick) = 0;
};

inline QN_Util::Installed<TracerLinks> tracerLinks;
