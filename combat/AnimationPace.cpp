#include "combat/AnimationPace.h"

#include "battle/Soldier.h"
#include "combat/UnitActions.h"

#include <array>

namespace combat {
namespace {

constexpr std::array<std::int32_t, 3> kGaitByPosture{AnimationPace::kProneCrawl, AnimationPace::kSlowWalk,
                                                     AnimationPace::kWalk};
// Infantry crawl, walk crouched and walk upright at these speeds; vehicles and guns roll at one speed that their
// record's own speed scales.
constexpr std::array<float, 3> kGroundSpeedByPosture{0.203f, 0.962f, 1.5f};
constexpr float kVehicleGroundSpeed = 2.021f;

} // namespace

AnimationPace& pace() {
    return QN_Util::InstalledOrStandIn(animationPace);
}

std::int32_t AnimationPace::animation_offset(const battle::soldier& member) {
    const std::int32_t stance = member.animation.posture;
    if (member.path == nullptr || !posture::OnFoot(stance)) {
        return kRest;
    }
    return kGaitByPosture[static_cast<std::size_t>(stance)];
}

float AnimationPace::ground_speed(const battle::soldier& member) {
    if (member.path == nullptr) {
        return 0.0f;
    }
    if (member.is_vehicle()) {
        return kVehicleGroundSpeed;
    }
    const std::int32_t stance = member.animation.posture;
    return posture::OnFoot(stance) ? kGroundSpeedByPosture[static_cast<std::size_t>(stance)] : 0.0f;
}

} // namespace combat
