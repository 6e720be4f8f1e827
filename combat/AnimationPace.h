#pragma once

#include "util/Installed.h"

#include <cstdint>

namespace battle {
class soldier;
}

namespace combat {

// How a unit's animation paces its movement: which animation it plays, the ground that animation covers and when
// its frame changes. The animation layer installs its own; until then the pace is fixed by posture: while he has a
// route a soldier crawls, walks crouched or walks upright, and otherwise rests on the spot.
class AnimationPace {
public:
    static constexpr std::int32_t kRest = 1;
    static constexpr std::int32_t kSlowWalk = 2;
    static constexpr std::int32_t kWalk = 19;
    static constexpr std::int32_t kProneCrawl = 25;

    virtual ~AnimationPace() = default;

    // The offset of his current animation within his model set's animations.
    virtual std::int32_t animation_offset(const battle::soldier& member);
    // Units per second his current animation covers at full speed.
    virtual float ground_speed(const battle::soldier& member);
    // Frames of his current animation, as turning in place reads them.
    virtual std::int32_t frame_count(const battle::soldier& /*member*/) { return kStandInFrames; }
    // Plays the step; true when the shown frame changed.
    virtual bool advance(battle::soldier& /*member*/, float /*distance*/, float /*seconds*/) { return true; }

private:
    static constexpr std::int32_t kStandInFrames = 15;
};

inline QN_Util::Installed<AnimationPace> animationPace;

AnimationPace& pace();

} // namespace combat
