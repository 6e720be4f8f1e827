#pragma once

#include "tools/datakit/units/SoldierClips.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace datakit {

// Every animation the battle asks of a soldier, by its offset from his model set's first number: the clip, and what
// its row in the animation database says of it (the clip gives the row its frame count).

// Follow-on codes: the battle plays the code's animation for the soldier's posture when one that does not loop
// ends.
constexpr std::int32_t kNoFollowOn = -1;
constexpr std::int32_t kFollowRest = 208;
constexpr std::int32_t kFollowAimRest = 200;

struct SoldierAnimation {
    std::int32_t offset;
    std::function<Clip(const WeaponHold&)> clip;
    float groundSpeed = 0.0f;
    bool loops = false;
    std::int32_t followOn = kFollowRest;
    // Fires its weapon (or lets go of what it throws) at its fire frame.
    bool fires = false;
};

// The firing animations' fire frame and the frames its flash lasts, and their length.
constexpr std::int32_t kKitFireFrame = 5;
constexpr std::int32_t kKitFireWindow = 3;
constexpr std::int32_t kKitFrames = 15;
constexpr float kKitFireDuration = (kKitFrames - 1) * kSecondsPerFrame;

const std::vector<SoldierAnimation>& SoldierAnimations();

} // namespace datakit
