#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

// What combat shows and plays of its shots: tracers, muzzle flashes, explosions, smoke and sounds. The effect pools
// are simulation: every machine adds the same shots to them, their updates draw from the shared generator and the
// smoke marks the battle grid, so no call may depend on this machine's view. The world's effects install theirs
// while the battle's world exists; while none is installed nothing shows. A listener overrides what it watches.
namespace combat {

class FireEffects {
public:
    virtual ~FireEffects() = default;

    virtual void add_tracer(const engine::Vector3& /*from*/, const engine::Vector3& /*to*/, float /*length*/,
                            std::int32_t /*weaponClass*/, std::int32_t /*weaponInstance*/) {}
    // A flash of the weapon's flash type on a vehicle's weapon position (mount + 4 x set), or on its main gun with
    // the vehicle's flash frame; scale and visibility as the shot gives them.
    virtual void add_mount_flash(std::int32_t /*teamRecord*/, std::int32_t /*position*/, std::int32_t /*flashType*/,
                                 float /*scale*/) {}
    virtual void add_main_gun_flash(std::int32_t /*teamRecord*/, std::int32_t /*flashFrame*/,
                                    std::int32_t /*flashType*/, float /*scale*/) {}
    virtual void play_sound_at(std::int32_t /*sound*/, const engine::Vector3& /*position*/, bool /*farCarrying*/) {}
    virtual void add_explosion(std::int32_t /*weaponRow*/, const engine::Vector3& /*point*/, float /*size*/,
                               std::int32_t /*type*/, float /*heading*/) {}
    virtual void add_smoke(std::int32_t /*count*/, const engine::Vector3& /*point*/, float /*size*/,
                           std::int32_t /*particles*/, float /*smallSize*/, float /*largeSize*/,
                           std::int32_t /*type*/) {}
    // A thrown grenade drawn along its arc; combat times its landing itself.
    virtual void launch_grenade(std::int32_t /*side*/, const engine::Vector3& /*from*/, const engine::Vector3& /*to*/,
                                float /*arcHeight*/) {}
};

inline QN_Util::Installed<FireEffects> fireEffects;

} // namespace combat
