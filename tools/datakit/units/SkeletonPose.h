#pragma once

#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/units/BoneMath.h"
#include "tools/datakit/units/SoldierSkeleton.h"

#include <array>
#include <vector>

namespace datakit {

// A pose of the soldier's skeleton: each bone's turn and its offset from its parent, in the parent's frame (the
// pelvis's from the model's origin, which stands on the ground). The tools to place, aim and bend its bones, and to
// read a pose back from an animation's tracks.

struct BodyPose {
    std::array<Quat, kSoldierBones> turn{};
    std::array<Vec3, kSoldierBones> offset{};

    Quat& TurnOf(SoldierBone bone) { return turn[BoneIndex(bone)]; }
    Vec3& OffsetOf(SoldierBone bone) { return offset[BoneIndex(bone)]; }
};

// Each bone where the skeleton puts it, unturned: upright, arms hanging.
BodyPose SkeletonRestPose();

// A bone in the model's frame.
struct PlacedBone {
    Vec3 position;
    Quat rotation;
};
using PlacedSkeleton = std::array<PlacedBone, kSoldierBones>;

PlacedSkeleton PlaceBones(const BodyPose& pose);

// Turns `bone` (keeping its parents) so that its own direction `local` points along the model's `direction`.
void PointBone(BodyPose& pose, SoldierBone bone, const Vec3& local, const Vec3& direction);
// As PointBone, and then about that direction so that its own `localUp` lies toward the model's `up`.
void OrientBone(BodyPose& pose, SoldierBone bone, const Vec3& local, const Vec3& direction, const Vec3& localUp,
                const Vec3& up);
// Bends a limb of two bones (`upper`, then its child `lower`) so that the point `tip` (in lower's frame) lands on
// `target` in the model's frame, or as near as the limb reaches; the joint between them bends toward `bend`.
void ReachLimb(BodyPose& pose, SoldierBone upper, SoldierBone lower, const Vec3& tip, const Vec3& target,
               const Vec3& bend);

// The pose between two by `t`, bone by bone as the engine plays keys.
BodyPose BlendPoses(const BodyPose& a, const BodyPose& b, float t);

// The pose a bone track set (one per bone, in bone order) plays at `time`.
BodyPose PoseAt(const std::vector<NodeTrack>& tracks, float time);
AnimationKey KeyOf(const BodyPose& pose, SoldierBone bone, float time);

} // namespace datakit
