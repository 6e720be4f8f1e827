#pragma once

#include "util/Installed.h"

#include <array>
#include <cstdint>

namespace battle {
class soldier;
}

namespace combat {

// A unit's model and its animations: the animation numbers of his model set and switching his model to one of
// them. The animation layer installs its own; until then the stand-in numbers every model set's animations in
// blocks of 500 and accepts every animation without playing anything.
class UnitAnimation {
public:
    static constexpr std::int32_t kSetBlock = 500;
    // Model sets from this one on start 8000 numbers further.
    static constexpr std::int32_t kLateSets = 16;
    static constexpr std::int32_t kLateSetOffset = 8000;

    virtual ~UnitAnimation() = default;

    // The first animation number of his model set.
    virtual std::int32_t animation_base(const battle::soldier& member);
    // The absolute number of an action code in his posture.
    virtual std::int32_t animation_for_action(const battle::soldier& member, std::int32_t code);
    // Switches his model to the animation; false when his current model instance is missing afterwards.
    virtual bool set_animation(battle::soldier& /*member*/, std::int32_t /*number*/) { return true; }
};

inline QN_Util::Installed<UnitAnimation> unitAnimation;

UnitAnimation& unit_animation();

// Seconds of the rifleman's turning animation by posture (prone, crouched, upright), read with the rifle
// animations; one second each until those are read.
inline std::array<float, 3> posture_turn_times{1.0f, 1.0f, 1.0f};

} // namespace combat
