#pragma once

#include "tools/datakit/units/SoldierPoses.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The soldier's animations, each blended from key poses: its frames at the battle's frame rate (a frame every
// 0.067 s, the first at 0 and the last at its end) and one track per bone.

constexpr float kSecondsPerFrame = 0.067f;

struct Clip {
    std::int32_t frames = 2;
    std::vector<NodeTrack> tracks;

    float Duration() const { return static_cast<float>(frames - 1) * kSecondsPerFrame; }
};

// Key poses at times in seconds; the last pose is held to the clip's end.
struct PoseKey {
    float at;
    BodyPose pose;
};
Clip KeyedClip(std::int32_t frames, const std::vector<PoseKey>& keys);

// At rest in a posture, breathing; the variants look about, shift their weight or see to their weapon.
Clip RestClip(Posture posture, const WeaponHold& hold, std::int32_t variant);
// Aimed and waiting, swaying a little.
Clip AimRestClip(Posture posture, const WeaponHold& hold);
// Bringing the weapon up to aim, and lowering it again.
Clip RaiseClip(Posture posture, const WeaponHold& hold);
Clip LowerClip(Posture posture, const WeaponHold& hold);
// A shot at `fireFrame`: the weapon kicks and comes back on aim.
Clip FireClip(Posture posture, const WeaponHold& hold, std::int32_t frames, std::int32_t fireFrame);
Clip ReloadClip(Posture posture, const WeaponHold& hold);
// A throw, the arm through at `releaseFrame`.
Clip ThrowClip(Posture posture, const WeaponHold& hold, std::int32_t frames, std::int32_t releaseFrame);
// Stepping round on the spot while the battle turns him.
Clip TurnClip(Posture posture, const WeaponHold& hold, bool toLeft);

// Walks, runs and crawls: one cycle over `frames`, the feet (or, crawling, the hands and knees) on the ground
// moving back at `groundSpeed` units a second, so that they stay where they are set down while he moves on.
enum class Gait { Walk, Run, CrouchedWalk, Crawl };
Clip GaitClip(Gait gait, const WeaponHold& hold, float groundSpeed, std::int32_t frames, std::int32_t variant);
// From a stride of the gait to the posture's rest.
Clip StopClip(Gait gait, const WeaponHold& hold);

// From one posture's rest to another's.
Clip StanceClip(Posture from, Posture to, const WeaponHold& hold);
// From his posture to the ground, where the last pose is held.
Clip FallClip(Posture from, Fallen fallen, const WeaponHold& hold);
Clip WoundClip(Posture posture, const WeaponHold& hold, std::int32_t variant);
// Going down out of the fight, and staying there.
Clip SurrenderClip(Posture posture, const WeaponHold& hold);
Clip SurrenderRestClip(Posture posture, const WeaponHold& hold);
Clip CowerClip(Posture posture, const WeaponHold& hold);
Clip CowerRestClip(Posture posture, const WeaponHold& hold);
// Close combat: a butt stroke, a thrust or a block.
enum class Blow { Butt, Thrust, Block };
Clip BlowClip(Blow blow, const WeaponHold& hold);
// Over a low wall; his row gives the pace the battle moves him on at.
Clip ClimbClip(const WeaponHold& hold);

} // namespace datakit
