/*
 * Moves the battle camera, either freely from the player's input or behind a followed group or
 * soldier. The free state applies each input step to the controller at once. The follow states
 * only gather yaw and pitch in HandleInput, and their Update places the camera anew from the
 * target and those offsets. When keep is not set, Update places the camera once and returns it to
 * free mode. Angles are in radians, with yaw and pitch wrapped to at least 0 and less than a full
 * turn.
 */
#include "battleview/CameraControlStates.h"

#include "battleview/CameraControllerClass.h"
#include "battleview/CameraFollowTargets.h"
#include "battleview/CameraInput.h"
#include "battleview/CameraSurroundings.h"
#include "engine/core/math/Angles.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kThreeHalvesPi = 4.712389f;
// Beyond this many turns the step-by-step wrap would take too long or never end; the remainder comes first.
constexpr float kLongestWrap = 64.0f * kTwoPi;
// Holding the right button with the cursor at a side of the screen turns the camera at this rate.
constexpr float kSideTurnRate = 0.78f;
constexpr std::int32_t kRightSideFrom = 1019;
// The defend orders carry a facing in degrees.
constexpr std::int32_t kFirstDefendOrder = 3;
constexpr std::int32_t kLastDefendOrder = 5;
constexpr std::int32_t kNoOrder = -1;

// The camera's yaw that looks along the horizontal direction (x, z).
float YawOf(float x, float z) {
    return std::atan2(x, -z);
}

} // namespace

CameraControlState::~CameraControlState() = default;

float WrapAngle(float angle) {
    // Infinity would keep the loops below running forever, since subtracting a turn leaves it
    // infinite; NaN is turned into 0 here as well.
    if (!std::isfinite(angle)) {
        return 0.0f;
    }
    if (std::fabs(angle) > kLongestWrap) {
        angle = std::fmod(angle, kTwoPi);
    }
    while (angle >= kTwoPi) {
        angle -= kTwoPi;
    }
    // fmod keeps the sign, so a large negative angle arrives here still negative and needs this
    // turn added.
    while (angle < 0.0f) {
        angle += kTwoPi;
    }
    // A tiny negative angle plus a full turn rounds to a full turn.
    return angle >= kTwoPi ? 0.0f : angle;
}

engine::Vector3 WrapAngles(const engine::Vector3& angles) {
    // The roll passes through unwrapped.
    return {WrapAngle(angles.x), WrapAngle(angles.y), angles.z};
}

void CameraControlState::ApplyPitch(float delta, CameraControllerClass& camera) {
    if (delta == 0.0f) {
        return;
    }
    engine::Vector3 angles = camera.GetLookAt();
    float pitch = WrapAngle(angles.y + delta);
    // Looking down takes the first quarter of the circle and looking up the last, so the half
    // between is forbidden and snaps to its nearer edge. Pitch 1.5 plus 0.2 gives 1.7 and is held
    // at 1.5708; 4.8 minus 0.2 gives 4.6 and is held at 4.7124.
    if (pitch > kHalfPi && pitch < kPi) {
        pitch = kHalfPi;
    } else if (pitch >= kPi && pitch < kThreeHalvesPi) {
        pitch = kThreeHalvesPi;
    }
    angles.y = pitch;
    camera.SetOrientation(angles);
}

void CameraControlState::ApplyYaw(float delta, CameraControllerClass& camera) {
    if (delta == 0.0f) {
        return;
    }
    engine::Vector3 angles = camera.GetLookAt();
    angles.x = WrapAngle(angles.x + delta);
    camera.SetOrientation(angles);
}

void FreeCameraControlState::HandleInput(float step, CameraControllerClass& camera) {
    CameraInputSource& input = CameraInput();
    const float factor = CameraTurnFactor(input, step);
    const float pitch = CameraPitchInput(input, step);
    float yaw = CameraYawInput(input, step);
    if (input.RightButtonHeld()) {
        const std::int32_t x = input.CursorX();
        // The right edge starts at pixel 1020, since the comparison excludes 1019; the left edge
        // is pixels 0 and 1. The side turn joins the yaw input, so the turn factor below scales it
        // too.
        if (x > kRightSideFrom && x <= CameraInputSource::kScreenWidth) {
            yaw += kSideTurnRate * step;
        } else if (x == 0 || x == 1) {
            yaw -= kSideTurnRate * step;
        }
    }
    if (pitch != 0.0f) {
        ApplyPitch(factor * pitch, camera);
    }
    if (yaw != 0.0f) {
        ApplyYaw(factor * yaw, camera);
    }
    const float strafe = CameraStrafeInput(input, step);
    const float forward = CameraForwardInput(input, step);
    const float rise = CameraRiseInput(input, step);
    if (strafe == 0.0f && forward == 0.0f && rise == 0.0f) {
        return;
    }
    // The heading is read after the turn was applied, so this step already flies in the new
    // direction.
    const float heading = camera.GetLookAt().x;
    // At heading 0 ahead is (0, 0, -1) and side is (1, 0, 0). The pitch plays no part, so flying
    // forward while looking down keeps the height, which only the rise input changes.
    const engine::Vector3 ahead{std::sin(heading), 0.0f, -std::cos(heading)};
    const engine::Vector3 side{std::cos(heading), 0.0f, std::sin(heading)};
    engine::Vector3 position = camera.GetPosition();
    position.x += forward * ahead.x + strafe * side.x;
    position.z += forward * ahead.z + strafe * side.z;
    position.y += rise;
    camera.SetPosition(position);
}

void FollowCameraControlState::HandleInput(float step, CameraControllerClass& camera) {
    CameraInputSource& input = CameraInput();
    const float pitchStep = CameraPitchInput(input, step);
    const float yawStep = CameraYawInput(input, step);
    if (input.MiddleClicked()) {
        camera.SetFreeMode();
        // The click is used up here so that it is not acted on again; the pitch and yaw of this
        // step are dropped.
        input.ClearMiddleClick();
        return;
    }
    // The offsets grow without wrapping or limits; WrapAngles brings the final angles into range
    // when the camera is placed.
    yawOffset += yawStep;
    pitch += pitchStep;
}

void ThirdPersonCameraControlState::Update(CameraControllerClass& camera) {
    if (camera.GetFollowedGroupIndex() != QN_AI::SelectList::kNoGroup) {
        PlaceBehindGroup(camera, yawOffset, pitch);
    }
    // A one-jump follow ends even when there was no group, or it gave nothing to stand behind: the free camera
    // must fly again, as after the battle's fade-in with nothing selected yet.
    if (!keep) {
        camera.SetFreeMode();
    }
}

void ThirdPersonCameraControlState::PlaceBehindGroup(CameraControllerClass& camera, float yawOffset, float pitch) {
    CameraFollowTargets& targets = FollowTargets();
    const QN_AI::GroupIndex group = camera.GetFollowedGroupIndex();
    const QN_AI::SoldierIndex leader = targets.FirstLivingSoldier(group);
    engine::Vector3 centre{};
    if (!targets.UpdateGroupCentre(group, centre)) {
        // Each early return in this method leaves the camera where it was.
        return;
    }
    CameraFollowTargets::Order order;
    float heading = 0.0f;
    // The heading comes from the group's order if it has one, else from its first living soldier;
    // with neither there is no direction to stand behind.
    if (targets.CurrentOrder(group, order) && order.kind != kNoOrder) {
        if (!Surroundings().EnvironmentExists()) {
            return;
        }
        if (order.kind >= kFirstDefendOrder && order.kind <= kLastDefendOrder) {
            // A defend order's facing of 90 becomes 1.5708 before the player's offset is added.
            heading = static_cast<float>(order.firstValue) * engine::kRadiansPerDegree + yawOffset;
        } else {
            // Other orders look from the group's centre toward the order's first point: a point
            // due +x of the centre gives a quarter turn.
            heading = YawOf(order.firstPoint.x - centre.x, order.firstPoint.z - centre.z) + yawOffset;
        }
        heading = WrapAngle(heading);
    } else if (leader != QN_AI::SelectList::kNoSoldier) {
        heading = targets.SoldierHeading(leader) + yawOffset;
    } else {
        return;
    }
    const bool vehicle = leader != QN_AI::SelectList::kNoSoldier && targets.VehicleKind(leader) != 0;
    // The eye goes back against the heading and up by the same distance. At heading 0 the x stays
    // and z grows by kDistance, so the camera looks along -z at the group.
    camera.SetPosition({centre.x - kDistance * std::sin(heading),
                        centre.y + kDistance + (vehicle ? kVehicleRise : 0.0f),
                        centre.z + kDistance * std::cos(heading)});
    camera.SetOrientation(WrapAngles({heading, pitch, 0.0f}));
}

void FirstPersonCameraControlState::Update(CameraControllerClass& camera) {
    if (camera.GetFollowedSoldierIndex() != QN_AI::SelectList::kNoSoldier) {
        PlaceBehindSoldier(camera, yawOffset, pitch);
    }
    if (!keep) {
        camera.SetFreeMode();
    }
}

void FirstPersonCameraControlState::PlaceBehindSoldier(CameraControllerClass& camera, float yawOffset,
                                                       float pitchOffset) {
    CameraFollowTargets& targets = FollowTargets();
    QN_AI::SoldierIndex soldier = camera.GetFollowedSoldierIndex();
    if (targets.SoldierObject(soldier) == nullptr) {
        return;
    }
    if (targets.RidesInVehicle(soldier)) {
        // From here on the vehicle replaces its rider, so position, heading, model and eye height
        // all come from the same record.
        soldier = targets.CarryingVehicle(soldier);
        if (soldier == QN_AI::SelectList::kNoSoldier) {
            return;
        }
    }
    const engine::Vector3 forward = targets.ModelForward(soldier);
    // The whole forward vector is used, so a model tilted nose-down puts the eye higher behind it.
    engine::Vector3 eye = engine::Vector3Sub(targets.SoldierPosition(soldier), engine::Vector3Scale(forward, kBehind));
    eye.y += targets.VehicleKind(soldier) != 0 ? kVehicleEye : kFootEye;
    // The y is negated because a positive pitch looks down: a forward of (0, -1, -1) gives
    // atan2(1, 1), an eighth of a turn downward.
    const float modelPitch = std::atan2(-forward.y, std::hypot(forward.x, forward.z));
    const engine::Vector3 angles =
        WrapAngles({targets.SoldierHeading(soldier) + yawOffset, modelPitch + pitchOffset, 0.0f});
    camera.SetPosition(eye);
    camera.SetOrientation(angles);
}
