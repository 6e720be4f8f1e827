#pragma once

#include "tools/datakit/formats/AnimationChunkWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

// A soldier-like skeleton of 22 bones and its walk and idle cycles, for the default data set, the tests and the
// benchmarks. Nodes 12 and 13 are the rifle and its muzzle flash, 20 and 21 the heavy weapon and its flash: the
// weapon and flash bones the animations scale.

// The bones in the skeleton's order.
enum class SoldierBone : std::int32_t {
    Pelvis,
    Spine,
    Chest,
    Neck,
    Head,
    LeftClavicle,
    LeftUpperArm,
    LeftForearm,
    LeftHand,
    RightClavicle,
    RightUpperArm,
    RightForearm,
    Rifle,
    MuzzleFlash,
    LeftThigh,
    LeftCalf,
    LeftFoot,
    RightThigh,
    RightCalf,
    RightFoot,
    HeavyWeapon,
    HeavyFlash,
};
constexpr std::size_t kSoldierBones = 22;

constexpr std::size_t BoneIndex(SoldierBone bone) {
    return static_cast<std::size_t>(bone);
}

struct SkeletonBone {
    std::string_view name;
    std::int32_t nodeId;
    std::int32_t parent; // index of an earlier bone, -1 for the root
    float offset[3];     // from the parent bone, in its frame
};

// Depth-first: every bone's children follow it, its descendants before its later siblings.
const std::vector<SkeletonBone>& SoldierSkeleton();

// The hierarchy node flags of each bone: pop (1) for a bone without children, push (2) for a bone with a later
// sibling.
std::vector<std::int32_t> SkeletonNodeFlags(const std::vector<SkeletonBone>& bones);

constexpr float kSoldierWalkDuration = 1.2f;
constexpr float kSoldierIdleDuration = 3.0f;

// One track per bone, in bone order; times in seconds.
std::vector<NodeTrack> SoldierWalk();
std::vector<NodeTrack> SoldierIdle();

// The skeleton as a frame-list chunk (type 0xE): one frame per bone at its offset, each with the hierarchical
// animation plugin's sub-chunk (its node id); the root's also holds the whole hierarchy (node flags, keyframe
// storage for the standard keyframes).
std::string SkeletonFrameListChunk(const std::vector<SkeletonBone>& bones);

} // namespace datakit
