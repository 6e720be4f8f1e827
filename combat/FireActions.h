#pragma once

#include "util/Installed.h"

#include <cstdint>

namespace battle {
class soldier;
}

namespace combat {

// What the action animations do at their fire frames: the shots, the heavy weapon's firing step and the ends of a
// burst. The base class is fire resolution itself; a test installs its own to watch the frames.
class FireActions {
public:
    virtual ~FireActions() = default;

    virtual std::int32_t fire_delay(const battle::soldier& shooter);
    virtual void fire_at_target(battle::soldier& shooter);
    virtual void fire_at_area(battle::soldier& shooter);
    virtual void check_can_fire(battle::soldier& shooter);
    virtual void heavy_weapon_fire_step(battle::soldier& shooter);
    virtual void release_target(battle::soldier& shooter);
    virtual void stop_firing(battle::soldier& shooter);
    // The round of an animation's fire frame and its report.
    virtual void launch_round(battle::soldier& shooter);
    virtual void play_fire_sound(battle::soldier& shooter);
};

inline QN_Util::Installed<FireActions> fireActions;

// The installed fire actions, or fire resolution's own.
FireActions& fire_actions();

} // namespace combat
