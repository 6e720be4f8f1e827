#pragma once

#include "util/Installed.h"

#include <array>
#include <cstdint>

namespace battle {
class soldier;
}

namespace combat {

// A unit's animations as the action animations ask for them: the first number of his set, the number his action
// asks for, and switching his model to it. This class is the animation selection itself, which the game uses; a
// test installs its own in `unitAnimation` to watch the switches.
class UnitAnimation {
public:
    virtual ~UnitAnimation() = default;

    virtual std::int32_t animation_base(const battle::soldier& member);
    // Draws his variant where the action leaves a choice, and stores the offset chosen.
    virtual std::int32_t animation_for_action(battle::soldier& member, std::int32_t code);
    // False when no model shows him afterwards.
    virtual bool set_animation(battle::soldier& member, std::int32_t number);
};

inline QN_Util::Installed<UnitAnimation> unitAnimation;

UnitAnimation& unit_animation();

// Seconds of the rifleman's turning animation by posture (prone, crouched, upright), read with the rifle
// animations; one second each until those are read.
inline std::array<float, 3> posture_turn_times{1.0f, 1.0f, 1.0f};

} // namespace combat
