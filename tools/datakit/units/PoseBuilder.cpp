#include "tools/datakit/units/PoseBuilder.h"

namespace datakit {
namespace {

using enum SoldierBone;

// The points at the ends of the forearms: the right one is where the rifle bone (the right hand's grip) sits, the
// left one the wrist.
constexpr Vec3 kRightGrip{0.0f, -0.3f, 0.1f};
constexpr Vec3 kLeftWrist{0.0f, -0.25f, 0.0f};
constexpr Vec3 kAnkle{0.0f, -0.45f, 0.05f};
// The hand hangs this far below its wrist: the left wrist stops short of the point it holds.
constexpr float kPalm = 0.05f;

Vec3 At(const BodyPose& pose, SoldierBone bone) {
    return PlaceBones(pose)[BoneIndex(bone)].position;
}

void PlaceFoot(BodyPose& pose, SoldierBone thigh, SoldierBone calf, SoldierBone foot, const FootPlace& place) {
    ReachLimb(pose, thigh, calf, kAnkle, place.ankle.target, place.ankle.bend);
    OrientBone(pose, foot, {0, 0, 1}, place.toes, {0, 1, 0}, place.up);
}

// The weapon where the key pose holds it, both hands on it (unless a hand has a place of its own).
void HoldWeapon(BodyPose& pose, const KeyPose& key, const WeaponShape& shape) {
    const WeaponPlace& weapon = *key.weapon;
    const Vec3 grip = weapon.fromChest ? At(pose, Chest) + weapon.grip : weapon.grip;
    if (key.rightHand) {
        ReachLimb(pose, RightUpperArm, RightForearm, kRightGrip, key.rightHand->target, key.rightHand->bend);
    } else if (weapon.held) {
        ReachLimb(pose, RightUpperArm, RightForearm, kRightGrip, grip + Normalized(weapon.along) * weapon.rightAt,
                  weapon.rightElbow);
    }
    if (shape.bone == HeavyWeapon) {
        const PlacedBone pelvis = PlaceBones(pose)[BoneIndex(Pelvis)];
        pose.OffsetOf(HeavyWeapon) = Rotate(Inverse(pelvis.rotation), grip - pelvis.position);
        pose.OffsetOf(HeavyFlash) = {0, 0, shape.muzzle};
    } else {
        pose.OffsetOf(MuzzleFlash) = {0, 0, shape.muzzle};
    }
    OrientBone(pose, shape.bone, {0, 0, 1}, weapon.along, {0, 1, 0}, weapon.top);
    if (!key.leftHand && weapon.held) {
        const Vec3 support = grip + Normalized(weapon.along) * weapon.support + Normalized(weapon.top) * kPalm;
        ReachLimb(pose, LeftUpperArm, LeftForearm, kLeftWrist, support, weapon.leftElbow);
    }
}

// The head turned to look along `look`, the neck taking half the turn.
void Look(BodyPose& pose, const Vec3& look, const Vec3& up) {
    BodyPose aimed = pose;
    OrientBone(aimed, Head, {0, 0, 1}, look, {0, 1, 0}, up);
    const PlacedSkeleton placed = PlaceBones(aimed);
    const Quat halfway = Slerp(placed[BoneIndex(Chest)].rotation, placed[BoneIndex(Head)].rotation, 0.5f);
    pose.TurnOf(Neck) = Inverse(placed[BoneIndex(Chest)].rotation) * halfway;
    OrientBone(pose, Head, {0, 0, 1}, look, {0, 1, 0}, up);
}

} // namespace

BodyPose MakePose(const KeyPose& key, const WeaponShape& shape) {
    BodyPose pose = SkeletonRestPose();
    pose.OffsetOf(Pelvis) = key.pelvis;
    pose.TurnOf(Pelvis) = key.pelvisTurn;
    pose.TurnOf(Spine) = key.spineTurn;
    pose.TurnOf(Chest) = key.chestTurn;
    PlaceFoot(pose, LeftThigh, LeftCalf, LeftFoot, key.left);
    PlaceFoot(pose, RightThigh, RightCalf, RightFoot, key.right);
    if (key.weapon) {
        HoldWeapon(pose, key, shape);
    }
    if (key.leftHand) {
        ReachLimb(pose, LeftUpperArm, LeftForearm, kLeftWrist, key.leftHand->target, key.leftHand->bend);
    }
    if (key.rightHand && !key.weapon) {
        ReachLimb(pose, RightUpperArm, RightForearm, kRightGrip, key.rightHand->target, key.rightHand->bend);
    }
    Look(pose, key.look, key.lookUp);
    return pose;
}

} // namespace datakit
