#pragma once

#include "util/Installed.h"

#include <cstdint>

namespace battle {
class soldier;
}

namespace combat {

// The fire cycle an engagement starts: the time between shots, the fire action, and the shooter's accuracy. Fire
// resolution installs its own; until then the base class stands in with no delay, a cycle that only sets the timer,
// and an accuracy factor of 1.
class FireControl {
public:
    virtual ~FireControl() = default;

    // Milliseconds until the next shot.
    virtual std::int32_t fire_delay(const battle::soldier& /*shooter*/) { return 0; }
    // Sets the shooter's fire timer and queues the fire action; always true.
    virtual bool start_fire_cycle(battle::soldier& shooter);
    virtual float hit_chance_factor(const battle::soldier& /*shooter*/) { return 1.0f; }
};

inline QN_Util::Installed<FireControl> fireControl;

// The installed fire control, or the stand-in.
FireControl& fire_control();

} // namespace combat
