#include "tools/datakit/scenarios/SampleDatabases.h"
#include "tools/datakit/units/SoldierAnimationTable.h"
#include "tools/datakit/units/UnitAnimations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace datakit {
namespace {

using enum SoldierBone;

// What the battle asks of a soldier, by offset: the rests and their variants, the aimed rests, the gaits, the stops,
// turns, reloads, throws, aims, fire, lowering, falls, stance changes, blows, walls, cowering, wounds and
// surrender; the special weapons' fire of the two first model sets.
std::vector<std::int32_t> AskedOffsets(std::int32_t modelSet) {
    std::vector<std::int32_t> offsets = {1,  17, 22, 41, 100, 103, 106, 2,  19, 25, 15, 3,  20, 26, 4,  5,  30, 31,
                                         50, 51, 6,  33, 47,  8,   32,  48, 9,  27, 43, 10, 28, 44, 11, 29, 45, 12,
                                         13, 35, 39, 46, 21,  23,  40,  42, 36, 37, 38, 66, 53, 54, 60, 61, 63, 64};
    for (std::int32_t offset = 124; offset <= 143; ++offset) {
        offsets.push_back(offset);
    }
    for (std::int32_t offset = 67; offset <= 96; ++offset) {
        offsets.push_back(offset);
    }
    for (std::int32_t offset = 109; offset <= 114; ++offset) {
        offsets.push_back(offset);
    }
    if (modelSet <= 1) {
        offsets.insert(offsets.end(), {121, 122, 123});
    }
    return offsets;
}

const SoldierAnimation& AnimationAt(std::int32_t offset) {
    for (const SoldierAnimation& animation : SoldierAnimations()) {
        if (animation.offset == offset) {
            return animation;
        }
    }
    ADD_FAILURE() << "no animation at " << offset;
    return SoldierAnimations().front();
}

Clip ClipAt(std::int32_t offset, WeaponKind kind = WeaponKind::Rifle) {
    return AnimationAt(offset).clip(HoldOf(kind));
}

PlacedSkeleton BonesAt(const Clip& clip, float time) {
    return PlaceBones(PoseAt(clip.tracks, time));
}

float Height(const PlacedSkeleton& bones, SoldierBone bone) {
    return bones[BoneIndex(bone)].position.y;
}

// Whether a bone carries something of the model set's men: the weapon bones of the other kind of weapon carry
// nothing.
bool Carries(WeaponKind kind, SoldierBone bone) {
    const bool heavy = HoldOf(kind).shape.bone == HeavyWeapon;
    if (bone == Rifle || bone == MuzzleFlash) {
        return !heavy;
    }
    return heavy || (bone != HeavyWeapon && bone != HeavyFlash);
}

float AnimationFileDuration(const std::string& bytes) {
    // After the chunk's header: marker, scheme, key count and flags, then the duration.
    float duration = 0.0f;
    std::memcpy(&duration, bytes.data() + 12 + 16, sizeof duration);
    return duration;
}

TEST(SoldierAnimationsTest, EveryOffsetTheBattleAsksHasItsFileAndItsRowForEachModelSet) {
    std::map<std::string, float> files;
    for (const UnitAnimationSample& file : UnitAnimationFiles()) {
        files[file.file] = AnimationFileDuration(file.bytes);
    }
    // The data set's rows, where a later row of a number would replace the soldiers' own.
    std::map<std::int32_t, std::vector<std::string>> rows;
    for (const DataRow& row : SampleAnimations()) {
        EXPECT_TRUE(rows.emplace(std::stoi(row.Fields()[0]), row.Fields()).second) << "twice: " << row.Fields()[0];
    }
    for (const KitModelSet& set : KitModelSets()) {
        for (const std::int32_t offset : AskedOffsets(set.set)) {
            const std::int32_t number = set.set * 500 + offset;
            char name[16];
            std::snprintf(name, sizeof name, number < 100 ? "%03d" : "%d", number);
            const std::string file = std::string(set.folder) + name + ".anm";
            ASSERT_TRUE(files.count(file) != 0) << file;
            ASSERT_TRUE(rows.count(number) != 0) << number;
            // Its frames, a frame every 0.067 s, span the file's length.
            const std::int32_t frames = std::stoi(rows[number][6]);
            EXPECT_NEAR(static_cast<float>(frames - 1) * 0.067f, files[file], 1e-4f) << file;
            const bool loops = rows[number][4] == "1";
            const std::int32_t followOn = std::stoi(rows[number][5]);
            EXPECT_TRUE(!loops || followOn == -1) << number;
            if (std::set<std::int32_t>{12, 13, 35, 39, 46}.count(offset) != 0) {
                EXPECT_FALSE(loops) << number;
                EXPECT_EQ(followOn, -1) << "a fall leads back to nothing: " << number;
            }
        }
    }
}

TEST(SoldierAnimationsTest, EveryFallEndsOnTheGroundAndHoldsItsLastPose) {
    for (const std::int32_t offset : {12, 13, 35, 39, 46}) {
        for (const WeaponKind kind :
             {WeaponKind::Rifle, WeaponKind::SubmachineGun, WeaponKind::MachineGun, WeaponKind::Mortar}) {
            const Clip fall = ClipAt(offset, kind);
            const PlacedSkeleton end = BonesAt(fall, fall.Duration());
            EXPECT_LT(Height(end, Pelvis), 0.3f) << offset;
            EXPECT_LT(Height(end, Head), 0.35f) << offset;
            for (std::size_t bone = 0; bone < kSoldierBones; ++bone) {
                if (Carries(kind, static_cast<SoldierBone>(bone))) {
                    EXPECT_LT(end[bone].position.y, 0.6f) << offset << " bone " << bone;
                }
            }
            // Down well before the end and held there.
            const PlacedSkeleton earlier = BonesAt(fall, fall.Duration() * 0.8f);
            EXPECT_LT(Length(earlier[BoneIndex(Head)].position - end[BoneIndex(Head)].position), 1e-4f) << offset;
        }
    }
}

TEST(SoldierAnimationsTest, PosturesStandKneelAndLieFlatAlongTheHeading) {
    const PlacedSkeleton standing = BonesAt(ClipAt(41), 0.0f);
    const PlacedSkeleton kneeling = BonesAt(ClipAt(1), 0.0f);
    const PlacedSkeleton prone = BonesAt(ClipAt(22), 0.0f);
    EXPECT_GT(Height(standing, Head), 1.6f);
    EXPECT_LT(Height(kneeling, Head), 0.75f * Height(standing, Head));
    EXPECT_GT(Height(kneeling, Head), 1.0f);
    // Kneeling: one knee on the ground, the other foot planted ahead of it.
    EXPECT_LT(Height(kneeling, RightFoot), 0.25f);
    EXPECT_GT(kneeling[BoneIndex(LeftFoot)].position.z, kneeling[BoneIndex(RightFoot)].position.z + 0.5f);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (const PlacedBone& bone : prone) {
        lowest = std::min(lowest, bone.position.y);
        highest = std::max(highest, bone.position.y);
    }
    EXPECT_LT(highest, 0.6f);
    EXPECT_GT(lowest, -0.05f) << "nothing under the ground";
    // Head ahead, feet behind: he lies along the way he faces.
    EXPECT_GT(prone[BoneIndex(Head)].position.z - prone[BoneIndex(LeftFoot)].position.z, 1.5f);
    EXPECT_LT(std::fabs(prone[BoneIndex(Head)].position.x), 0.15f);
}

TEST(SoldierAnimationsTest, AtTheFireFrameTheRifleIsAtTheShoulderAndPointsAhead) {
    for (const std::int32_t offset : {10, 28, 44}) {
        const Clip fire = ClipAt(offset);
        const PlacedSkeleton bones = BonesAt(fire, kKitFireFrame * kSecondsPerFrame);
        const PlacedBone& rifle = bones[BoneIndex(Rifle)];
        const Vec3 along = Rotate(rifle.rotation, {0, 0, 1.0f});
        EXPECT_GT(along.z, 0.97f) << offset;
        // The butt, 0.37 behind the grip, in the right shoulder.
        const Vec3 butt = rifle.position - along * 0.37f;
        EXPECT_LT(Length(butt - bones[BoneIndex(RightUpperArm)].position), 0.22f) << offset;
    }
    // The submachine gun at the hip.
    const PlacedSkeleton hip = BonesAt(ClipAt(44, WeaponKind::SubmachineGun), kKitFireFrame * kSecondsPerFrame);
    EXPECT_NEAR(Height(hip, HeavyWeapon), Height(hip, Pelvis), 0.2f);
    EXPECT_GT(Rotate(hip[BoneIndex(HeavyWeapon)].rotation, {0, 0, 1.0f}).z, 0.97f);
}

// The machine gunner and the mortarman fire from the ground, whatever the posture they stand in: the gunner kneels
// with his gun at the shoulder or lies behind it, its muzzle low ahead; the mortarman kneels at his tube, its base on
// the ground before him and its muzzle above the base.
TEST(SoldierAnimationsTest, TheMachineGunnerAndTheMortarmanFireKneelingOrLying) {
    struct Case {
        WeaponKind kind;
        std::int32_t offset;
        float highestHead;
    };
    for (const Case& c : {Case{WeaponKind::MachineGun, 44, 1.3f}, Case{WeaponKind::MachineGun, 10, 1.3f},
                          Case{WeaponKind::MachineGun, 28, 0.6f}, Case{WeaponKind::Mortar, 44, 1.3f},
                          Case{WeaponKind::Mortar, 10, 1.3f}}) {
        const PlacedSkeleton bones = BonesAt(ClipAt(c.offset, c.kind), kKitFireFrame * kSecondsPerFrame);
        EXPECT_LT(Height(bones, Head), c.highestHead) << c.offset;
        const bool mortar = c.kind == WeaponKind::Mortar;
        const SoldierBone weapon = mortar ? HeavyWeapon : Rifle;
        const SoldierBone muzzle = mortar ? HeavyFlash : MuzzleFlash;
        if (mortar) {
            EXPECT_LT(Height(bones, weapon), 0.1f) << "the base on the ground " << c.offset;
            EXPECT_GT(bones[BoneIndex(weapon)].position.z, bones[BoneIndex(Pelvis)].position.z + 0.3f) << c.offset;
            EXPECT_GT(Height(bones, muzzle), Height(bones, weapon) + 0.4f) << c.offset;
        } else {
            EXPECT_GT(Rotate(bones[BoneIndex(weapon)].rotation, {0, 0, 1.0f}).z, 0.97f) << "aimed ahead " << c.offset;
            EXPECT_GT(bones[BoneIndex(muzzle)].position.z, bones[BoneIndex(Head)].position.z + 0.4f) << c.offset;
        }
    }
}

// The foot (or, crawling, the hand) on the ground moves back at the row's ground speed, so it stays where it is
// set down while the man moves on.
TEST(SoldierAnimationsTest, GaitsKeepTheirFeetOnTheGroundAtTheirGroundSpeed) {
    struct Case {
        std::int32_t offset;
        SoldierBone contact;
    };
    for (const Case& c : {Case{19, LeftFoot}, Case{15, LeftFoot}, Case{2, LeftFoot}, Case{140, LeftFoot},
                          Case{25, LeftHand}, Case{142, LeftHand}}) {
        const SoldierAnimation& gait = AnimationAt(c.offset);
        const Clip clip = gait.clip(HoldOf(WeaponKind::Rifle));
        ASSERT_TRUE(gait.loops);
        // Early and late in the left side's stance.
        const float from = clip.Duration() * 0.05f;
        const float to = clip.Duration() * 0.25f;
        const Vec3 a = BonesAt(clip, from)[BoneIndex(c.contact)].position;
        const Vec3 b = BonesAt(clip, to)[BoneIndex(c.contact)].position;
        EXPECT_NEAR((a.z - b.z) / (to - from), gait.groundSpeed, 0.15f * gait.groundSpeed) << c.offset;
        EXPECT_NEAR(a.y, b.y, 0.02f) << c.offset;
        EXPECT_LT(a.y, 0.2f) << c.offset;
    }
}

TEST(SoldierAnimationsTest, StanceChangesGoFromOneRestToTheOther) {
    struct Case {
        std::int32_t offset;
        std::int32_t fromRest;
        std::int32_t toRest;
    };
    for (const Case& c : {Case{21, 1, 22}, Case{23, 22, 1}, Case{40, 1, 41}, Case{42, 41, 1}}) {
        const Clip change = ClipAt(c.offset);
        const Clip from = ClipAt(c.fromRest);
        const Clip to = ClipAt(c.toRest);
        for (const SoldierBone bone : {Head, Pelvis, LeftFoot, RightFoot, Rifle}) {
            EXPECT_LT(
                Length(BonesAt(change, 0.0f)[BoneIndex(bone)].position - BonesAt(from, 0.0f)[BoneIndex(bone)].position),
                1e-3f)
                << c.offset;
            EXPECT_LT(Length(BonesAt(change, change.Duration())[BoneIndex(bone)].position -
                             BonesAt(to, 0.0f)[BoneIndex(bone)].position),
                      1e-3f)
                << c.offset;
        }
    }
}

TEST(SoldierAnimationsTest, LoopsEndWhereTheyBegin) {
    for (const SoldierAnimation& animation : SoldierAnimations()) {
        if (!animation.loops) {
            continue;
        }
        const Clip clip = animation.clip(HoldOf(WeaponKind::Rifle));
        const PlacedSkeleton first = BonesAt(clip, 0.0f);
        const PlacedSkeleton last = BonesAt(clip, clip.Duration());
        for (std::size_t bone = 0; bone < kSoldierBones; ++bone) {
            EXPECT_LT(Length(first[bone].position - last[bone].position), 1e-3f) << animation.offset;
        }
    }
}

} // namespace
} // namespace datakit
