/*
 * Keeps a pose as turns and offsets relative to each bone's parent and works out model-frame
 * placements when a step needs them. PlaceBones runs down the skeleton. PointBone, OrientBone and
 * ReachLimb read its result, find the rotation a bone should have in the model's frame, and write
 * it back as a parent-relative turn. Because a turn carries the children along, aim parents before
 * their children. BlendPoses, PoseAt and KeyOf convert between poses and animation keys.
 */
#include "tools/datakit/units/SkeletonPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datakit {
namespace {

constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

Quat ParentRotation(const PlacedSkeleton& placed, SoldierBone bone) {
    const std::int32_t parent = SoldierSkeleton()[BoneIndex(bone)].parent;
    return parent < 0 ? Quat{} : placed[static_cast<std::size_t>(parent)].rotation;
}

// Sets the bone's turn so that its world rotation becomes `world`.
void SetWorldRotation(BodyPose& pose, SoldierBone bone, const Quat& world) {
    // A world rotation is the parent's times the bone's own turn, so the parent's inverse goes on
    // the left. The children keep their own turns and swing along.
    pose.TurnOf(bone) = Inverse(ParentRotation(PlaceBones(pose), bone)) * world;
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    // Rounding can push the cosine just past 1, where acos would give NaN.
    const float cosine = std::clamp(Dot(Normalized(a), Normalized(b)), -1.0f, 1.0f);
    return std::acos(cosine) * kDegreesPerRadian;
}

} // namespace

BodyPose SkeletonRestPose() {
    BodyPose pose;
    const std::vector<SkeletonBone>& bones = SoldierSkeleton();
    for (std::size_t i = 0; i < kSoldierBones; ++i) {
        pose.offset[i] = {bones[i].offset[0], bones[i].offset[1], bones[i].offset[2]};
    }
    return pose;
}

PlacedSkeleton PlaceBones(const BodyPose& pose) {
    PlacedSkeleton placed{};
    const std::vector<SkeletonBone>& bones = SoldierSkeleton();
    // One pass is enough only while SoldierSkeleton lists each parent before its children, as a
    // child reads its parent's finished slot.
    for (std::size_t i = 0; i < kSoldierBones; ++i) {
        const std::int32_t parent = bones[i].parent;
        if (parent < 0) {
            placed[i] = {pose.offset[i], pose.turn[i]};
            continue;
        }
        const PlacedBone& above = placed[static_cast<std::size_t>(parent)];
        placed[i] = {above.position + Rotate(above.rotation, pose.offset[i]), above.rotation * pose.turn[i]};
    }
    return placed;
}

void PointBone(BodyPose& pose, SoldierBone bone, const Vec3& local, const Vec3& direction) {
    const Quat now = PlaceBones(pose)[BoneIndex(bone)].rotation;
    // The correction stands on the left because it is measured in the model's frame and comes
    // after the present rotation.
    SetWorldRotation(pose, bone, Between(Rotate(now, local), direction) * now);
}

void OrientBone(BodyPose& pose, SoldierBone bone, const Vec3& local, const Vec3& direction, const Vec3& localUp,
                const Vec3& up) {
    PointBone(pose, bone, local, direction);
    const Quat now = PlaceBones(pose)[BoneIndex(bone)].rotation;
    const Vec3 axis = Normalized(direction);
    // Both ups flattened across the direction, then the turn about it from one to the other.
    const Vec3 have = Rotate(now, localUp) - axis * Dot(Rotate(now, localUp), axis);
    const Vec3 want = up - axis * Dot(up, axis);
    // An up that lies along the direction leaves nothing to turn by, so the twist PointBone gave
    // stays.
    if (Length(have) < 1e-4f || Length(want) < 1e-4f) {
        return;
    }
    // AngleBetween has no sign. With the axis along z, going from x to y crosses to +z and gives
    // +90 degrees; from y to x gives -90.
    const float sign = Dot(Cross(have, want), axis) < 0.0f ? -1.0f : 1.0f;
    SetWorldRotation(pose, bone, AxisAngle(axis, sign * AngleBetween(have, want)) * now);
}

void ReachLimb(BodyPose& pose, SoldierBone upper, SoldierBone lower, const Vec3& tip, const Vec3& target,
               const Vec3& bend) {
    const PlacedSkeleton placed = PlaceBones(pose);
    const Vec3 root = placed[BoneIndex(upper)].position;
    const float upperLength = Length(pose.OffsetOf(lower));
    const float lowerLength = Length(tip);
    const Vec3 toTarget = target - root;
    // Keeps the triangle solvable: with bones of 0.3 and 0.25 the reach stays between 0.051 and
    // 0.5499, so a far target is only pointed at.
    const float reach =
        std::clamp(Length(toTarget), std::fabs(upperLength - lowerLength) + 1e-3f, upperLength + lowerLength - 1e-4f);
    const Vec3 along = Normalized(toTarget);
    // The joint lies off the line to the target toward `bend`, where both bones' lengths meet.
    const float fromRoot = (reach * reach + upperLength * upperLength - lowerLength * lowerLength) / (2.0f * reach);
    // For two bones of 0.3 and a reach of 0.5, `fromRoot` is 0.25 and the joint lies about 0.166
    // off the line.
    const float off = std::sqrt(std::max(upperLength * upperLength - fromRoot * fromRoot, 0.0f));
    Vec3 side = bend - along * Dot(bend, along);
    side = Length(side) < 1e-4f ? Vec3{0, 0, 1} : Normalized(side);
    const Vec3 joint = root + along * fromRoot + side * off;
    // The upper bone goes first, since turning it moves the lower one, whose aim is then measured
    // from there.
    PointBone(pose, upper, pose.OffsetOf(lower), joint - root);
    PointBone(pose, lower, tip, root + along * reach - joint);
}

BodyPose BlendPoses(const BodyPose& a, const BodyPose& b, float t) {
    BodyPose blended;
    for (std::size_t i = 0; i < kSoldierBones; ++i) {
        blended.turn[i] = Slerp(a.turn[i], b.turn[i], t);
        blended.offset[i] = Lerp(a.offset[i], b.offset[i], t);
    }
    return blended;
}

BodyPose PoseAt(const std::vector<NodeTrack>& tracks, float time) {
    BodyPose pose = SkeletonRestPose();
    for (std::size_t i = 0; i < kSoldierBones && i < tracks.size(); ++i) {
        const NodeTrack& track = tracks[i];
        // A bone without keys keeps its rest turn and offset.
        if (track.empty()) {
            continue;
        }
        // Keys must be in rising time. Before the first key or after the last, `from` and `to` are
        // the same key, the span is zero and that key is held.
        auto next =
            std::find_if(track.begin(), track.end(), [time](const AnimationKey& key) { return key.time > time; });
        const AnimationKey& to = next == track.end() ? track.back() : *next;
        const AnimationKey& from = next == track.begin() ? track.front() : *(next - 1);
        const float span = to.time - from.time;
        const float t = span > 0.0f ? std::clamp((time - from.time) / span, 0.0f, 1.0f) : 1.0f;
        const Quat a{from.rotation[0], from.rotation[1], from.rotation[2], from.rotation[3]};
        const Quat b{to.rotation[0], to.rotation[1], to.rotation[2], to.rotation[3]};
        pose.turn[i] = Slerp(a, b, t);
        pose.offset[i] = Lerp({from.translation[0], from.translation[1], from.translation[2]},
                              {to.translation[0], to.translation[1], to.translation[2]}, t);
    }
    return pose;
}

AnimationKey KeyOf(const BodyPose& pose, SoldierBone bone, float time) {
    const Quat& q = pose.turn[BoneIndex(bone)];
    const Vec3& v = pose.offset[BoneIndex(bone)];
    AnimationKey key;
    key.time = time;
    key.rotation[0] = q.x;
    key.rotation[1] = q.y;
    key.rotation[2] = q.z;
    key.rotation[3] = q.w;
    key.translation[0] = v.x;
    key.translation[1] = v.y;
    key.translation[2] = v.z;
    return key;
}

} // namespace datakit
