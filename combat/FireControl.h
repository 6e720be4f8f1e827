#pragma once

#include "util/Installed.h"

#include <cstdint>

namespace battle {
class soldier;
}

namespace combat {

// The fire cycle an engagement starts: the time between shots, the fire action, the shots themselves and the end
// of a burst, and the shooter's accuracy. Fire resolution installs its own; until then the base class stands in
// with no delay, a cycle that only sets the timer, shots that fire nothing, an accuracy factor of 1, and a burst's
// end that only lowers the weapon.
class FireControl {
public:
    virtual ~FireControl() = default;

    // Milliseconds until the next shot.
    virtual std::int32_t fire_delay(const battle::soldier& /*shooter*/) { return 0; }
    // Sets the shooter's fire timer and queues the fire action; always true.
    virtual bool start_fire_cycle(battle::soldier& shooter);
    virtual float hit_chance_factor(const battle::soldier& /*shooter*/) { return 1.0f; }

    // One shot of the selected weapon at his tracked enemy, or at his area-fire point.
    virtual void fire_at_target(battle::soldier& /*shooter*/) {}
    virtual void fire_at_area(battle::soldier& /*shooter*/) {}
    virtual void check_can_fire(battle::soldier& /*shooter*/) {}
    // The firing step of a heavy weapon's crew at the end of its firing animation.
    virtual void heavy_weapon_fire_step(battle::soldier& /*shooter*/) {}
    // The burst is over: the target is released (its tracker count lowered) and he waits before choosing again.
    virtual void release_target(battle::soldier& shooter);
    // He stops firing without a target: the target record cleared, and a wait.
    virtual void stop_firing(battle::soldier& shooter);
};

inline QN_Util::Installed<FireControl> fireControl;

// The installed fire control, or the stand-in.
FireControl& fire_control();

} // namespace combat
