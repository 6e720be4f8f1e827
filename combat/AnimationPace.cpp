#include "combat/AnimationPace.h"

#include "battle/Soldier.h"

#include <array>

namespace combat {
namespace {

constexpr std::array<std::int32_t, 3> kGaitByPosture{AnimationPace::kProneCrawl, AnimationPace::kSlowWalk,
                                                     AnimationPace::kWalk};
// Infantry crawl, walk crouched and walk upright at these speeds; vehicles and guns roll at one speed that their
// record's own speed scales.
constexpr std::array<float, 3> kGroundSpeedByPosture{0.203f, 0.962f, 1.5f};
constexpr float kVehicleGroundSpeed = 2.021f;

bool in_posture_range(std::int32_t posture) {
    return posture >= 0 && posture < static_cast<std::int32_t>(kGaitByPosture.size());
}

} // namespace

AnimationPace& pace() {
    return QN_Util::InstalledOrStandIn(animationPace);
}

std::int32_t AnimationPace::animation_offset(const battle::soldier& member) {
    const std::int32_t posture = member.animation.posture;
    if (member.path == nullptr || !in_posture_range(posture)) {
        return kRest;
    }
    return kGaitByPosture[static_cast<std::size_t>(posture)];
}

float AnimationPace::ground_speed(const battle::soldier& member) {
    if (member.path == nullptr) {
        return 0.0f;
    }
    if (member.is_vehicle()) {
        return kVehicleGroundSpeed;
    }
    const std::int32_t posture = member.animation.posture;
    return in_posture_range(posture) ? kGroundSpeedByPosture[static_cast<std::size_t>(posture)] : 0.0f;
}

} // namespace combat
