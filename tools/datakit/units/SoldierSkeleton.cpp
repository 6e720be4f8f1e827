/*
 * Describes the soldier's skeleton as one ordered bone list and derives from it two simple looping
 * animations and the frame list chunk with its hierarchy data. A bone's position in the list is
 * its identity: parents, tracks and node flags all refer to it, so the list and SoldierBone must
 * keep the same order. The animations build one track per bone from sine swings about the x axis.
 * The chunk writer first works out the node flags, then gives each bone a frame and puts the table
 * of all nodes in the root's.
 */
#include "tools/datakit/units/SoldierSkeleton.h"

#include "tools/datakit/formats/FrameListChunkWriter.h"

#include <cmath>
#include <numbers>

namespace datakit {
namespace {

// Matrix stack flags for walking the nodes in list order: pop after a bone without children, push
// before one whose parent has another child later on.
constexpr std::int32_t kPopFlag = 0x1;
constexpr std::int32_t kPushFlag = 0x2;
constexpr std::int32_t kHierarchyMarker = 0x100;
// The standard keyframe as a 32-bit program counts it.
constexpr std::int32_t kStdKeyFrameFileSize = 36;
// The node matrices are written into the bound frames, world and modelling.
constexpr std::int32_t kHierarchyFlags = 0x3000;
// Both counts are multiples of four, so keys fall exactly on the peaks of the sine. The calves use
// half the walk's steps, which still gives four.
constexpr std::int32_t kWalkSteps = 8;
constexpr std::int32_t kIdleSteps = 4;

// A turn of `degrees` about the x axis (the axis of a walking leg's swing).
AnimationKey SwingKey(float time, float degrees, const float offset[3]) {
    // A quaternion holds half the angle, hence 360 and not 180 in the conversion to radians. For
    // 30 degrees, x is sin 15° = 0.259 and w is cos 15° = 0.966.
    const float half = degrees * std::numbers::pi_v<float> / 360.0f;
    AnimationKey key;
    key.time = time;
    key.rotation[0] = std::sin(half);
    key.rotation[3] = std::cos(half);
    // Every key repeats the bone's offset from its parent, so the joint turns without moving.
    for (int axis = 0; axis < 3; ++axis) {
        key.translation[axis] = offset[axis];
    }
    return key;
}

// `steps` + 1 keys over the duration, the swing following a sine of the given amplitude and phase (in turns).
NodeTrack SwingTrack(const SkeletonBone& bone, float duration, std::int32_t steps, float amplitude, float phase) {
    NodeTrack track;
    // The last key is a full turn after the first, so both have the same angle and the track loops
    // without a jump. `steps` must be at least 1, as it divides. With 8 steps, amplitude 30 and
    // phase 0, step 2 gives 30 degrees and step 6 gives -30.
    for (std::int32_t step = 0; step <= steps; ++step) {
        const float turn = static_cast<float>(step) / static_cast<float>(steps);
        const float degrees = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * (turn + phase));
        track.push_back(SwingKey(turn * duration, degrees, bone.offset));
    }
    return track;
}

// A bone's place in the skeleton's order, as its children name their parent.
constexpr std::int32_t IndexOf(SoldierBone bone) {
    return static_cast<std::int32_t>(bone);
}

} // namespace

// Built once, on the first call, and shared by reference afterwards. The order must be depth
// first, each parent before its children and each branch finished before the next, because the
// push and pop flags rely on it. Offsets are from the parent bone.
const std::vector<SkeletonBone>& SoldierSkeleton() {
    static const std::vector<SkeletonBone> bones = {
        {"pelvis", 1, -1, {0.0f, 1.0f, 0.0f}},
        {"spine", 2, IndexOf(SoldierBone::Pelvis), {0.0f, 0.15f, 0.0f}},
        {"chest", 3, IndexOf(SoldierBone::Spine), {0.0f, 0.25f, 0.0f}},
        {"neck", 4, IndexOf(SoldierBone::Chest), {0.0f, 0.2f, 0.0f}},
        {"head", 5, IndexOf(SoldierBone::Neck), {0.0f, 0.1f, 0.0f}},
        {"left clavicle", 6, IndexOf(SoldierBone::Chest), {0.08f, 0.15f, 0.0f}},
        {"left upper arm", 7, IndexOf(SoldierBone::LeftClavicle), {0.12f, 0.0f, 0.0f}},
        {"left forearm", 8, IndexOf(SoldierBone::LeftUpperArm), {0.0f, -0.28f, 0.0f}},
        {"left hand", 9, IndexOf(SoldierBone::LeftForearm), {0.0f, -0.25f, 0.0f}},
        {"right clavicle", 10, IndexOf(SoldierBone::Chest), {-0.08f, 0.15f, 0.0f}},
        {"right upper arm", 11, IndexOf(SoldierBone::RightClavicle), {-0.12f, 0.0f, 0.0f}},
        {"right forearm", 12, IndexOf(SoldierBone::RightUpperArm), {0.0f, -0.28f, 0.0f}},
        // The rifle in the right hand, its muzzle flash at the barrel's end.
        {"rifle", 13, IndexOf(SoldierBone::RightForearm), {0.0f, -0.3f, 0.1f}},
        {"muzzle flash", 14, IndexOf(SoldierBone::Rifle), {0.0f, 0.0f, 0.6f}},
        {"left thigh", 15, IndexOf(SoldierBone::Pelvis), {0.1f, -0.05f, 0.0f}},
        {"left calf", 16, IndexOf(SoldierBone::LeftThigh), {0.0f, -0.45f, 0.0f}},
        {"left foot", 17, IndexOf(SoldierBone::LeftCalf), {0.0f, -0.45f, 0.05f}},
        {"right thigh", 18, IndexOf(SoldierBone::Pelvis), {-0.1f, -0.05f, 0.0f}},
        {"right calf", 19, IndexOf(SoldierBone::RightThigh), {0.0f, -0.45f, 0.0f}},
        {"right foot", 20, IndexOf(SoldierBone::RightCalf), {0.0f, -0.45f, 0.05f}},
        // The weapon and flash bones of the heavy weapons' model sets (nodes 20 and 21), kept in the pelvis until
        // a heavy weapon's own animations move them.
        {"heavy weapon", 21, IndexOf(SoldierBone::Pelvis), {0.0f, 0.0f, 0.0f}},
        {"heavy flash", 22, IndexOf(SoldierBone::HeavyWeapon), {0.0f, 0.0f, 0.0f}},
    };
    return bones;
}

// Starts with every bone marked as childless and clears that mark on each parent it meets. In the
// soldier's list the spine gets only push, since the left thigh also hangs from the pelvis; the
// head gets only pop; the pelvis gets neither.
std::vector<std::int32_t> SkeletonNodeFlags(const std::vector<SkeletonBone>& bones) {
    std::vector<std::int32_t> flags(bones.size(), kPopFlag);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const std::int32_t parent = bones[i].parent;
        if (parent >= 0) {
            flags[static_cast<std::size_t>(parent)] &= ~kPopFlag;
        }
        // Only later siblings count: the last child of a parent needs no saved matrix, because
        // nothing returns to it. The root has no parent and so never gets the push flag.
        for (std::size_t later = i + 1; later < bones.size(); ++later) {
            if (parent >= 0 && bones[later].parent == parent) {
                flags[i] |= kPushFlag;
            }
        }
    }
    return flags;
}

// The tracks come out in bone order, one for each bone, so a new bone needs no case here: the
// default keeps it still.
std::vector<NodeTrack> SoldierWalk() {
    const std::vector<SkeletonBone>& bones = SoldierSkeleton();
    std::vector<NodeTrack> tracks;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const SkeletonBone& bone = bones[i];
        using enum SoldierBone;
        switch (static_cast<SoldierBone>(i)) {
            case LeftThigh:
            case RightUpperArm:
                // Each leg swings with the opposite arm. The other pair is half a turn out of
                // phase, so when these are at 30 degrees those are at -30.
                tracks.push_back(SwingTrack(bone, kSoldierWalkDuration, kWalkSteps, 30.0f, 0.0f));
                break;
            case RightThigh:
            case LeftUpperArm:
                tracks.push_back(SwingTrack(bone, kSoldierWalkDuration, kWalkSteps, 30.0f, 0.5f));
                break;
            case LeftCalf:
            case RightCalf:
                // A quarter turn off the thighs: the left calf starts at 20 degrees and the right
                // at -20, and they swap halfway through.
                tracks.push_back(SwingTrack(bone, kSoldierWalkDuration, kWalkSteps / 2, 20.0f,
                                            static_cast<SoldierBone>(i) == LeftCalf ? 0.25f : 0.75f));
                break;
            case Spine:
            case Head:
                tracks.push_back(SwingTrack(bone, kSoldierWalkDuration, 2, 3.0f, 0.0f));
                break;
            default:
                // Zero amplitude gives two equal keys, at the start and the end, so the bone still
                // has a track of full length.
                tracks.push_back(SwingTrack(bone, kSoldierWalkDuration, 1, 0.0f, 0.0f));
        }
    }
    return tracks;
}

std::vector<NodeTrack> SoldierIdle() {
    const std::vector<SkeletonBone>& bones = SoldierSkeleton();
    std::vector<NodeTrack> tracks;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        using enum SoldierBone;
        const SoldierBone bone = static_cast<SoldierBone>(i);
        // These bones go through 0, 2, 0, -2 and 0 degrees in step with one another; the others
        // get two still keys.
        const bool breathes = bone == Chest || bone == Head || bone == LeftClavicle || bone == RightClavicle;
        tracks.push_back(
            SwingTrack(bones[i], kSoldierIdleDuration, breathes ? kIdleSteps : 1, breathes ? 2.0f : 0.0f, 0.0f));
    }
    return tracks;
}

// Needs at least one bone, and the first must be the root, as the node table goes into its frame.
std::string SkeletonFrameListChunk(const std::vector<SkeletonBone>& bones) {
    const std::vector<std::int32_t> flags = SkeletonNodeFlags(bones);
    std::vector<FrameListEntry> frames;
    for (const SkeletonBone& bone : bones) {
        frames.push_back({{bone.offset[0], bone.offset[1], bone.offset[2]}, bone.parent, {}});
        frames.back().hierarchyWords = {kHierarchyMarker, bone.nodeId, 0};
    }
    // Taken only after all frames are added, since a later push_back could move them and leave the
    // reference dangling.
    std::vector<std::int32_t>& root = frames.front().hierarchyWords;
    // Puts the node count over the 0 that the other frames keep as their third word. With the two
    // words below and three for each node, the soldier's 22 bones give the root 5 + 66 = 71 words.
    root.back() = static_cast<std::int32_t>(bones.size());
    root.insert(root.end(), {kHierarchyFlags, kStdKeyFrameFileSize});
    for (std::size_t node = 0; node < bones.size(); ++node) {
        root.insert(root.end(), {bones[node].nodeId, static_cast<std::int32_t>(node), flags[node]});
    }
    return FrameListChunk(frames);
}

} // namespace datakit
