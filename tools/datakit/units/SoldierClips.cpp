/*
 * Makes a soldier's animation clips from a few whole-body poses set at chosen times. A builder
 * takes a described pose, such as RestPose or AimPose, alters a copy, has Pose solve it into bone
 * turns, and hands the results to KeyedClip, which writes them to the bones' tracks. Gaits are
 * instead sampled from formulas of the phase, which runs from 0 to 1 over a cycle. Looping clips
 * start and end in the same pose, and one-off clips mostly start and end in a rest or aim pose, so
 * that clips join without a jump.
 */
#include "tools/datakit/units/SoldierClips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datakit {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr std::int32_t kRestFrames = 46;
constexpr std::int32_t kQuickFrames = 8;

// Changes to a KeyPose count only before this call, since the result holds bone turns and no
// longer knows the targets they came from.
BodyPose Pose(const KeyPose& key, const WeaponHold& hold) {
    return MakePose(key, hold.shape);
}

// Frames count from 0, so a clip of 46 frames ends at Seconds(45).
float Seconds(std::int32_t frame) {
    return static_cast<float>(frame) * kSecondsPerFrame;
}

// The chest lifted by a breath of `degrees`.
KeyPose Breathing(KeyPose key, float degrees) {
    // The lift goes on the left, so it tilts the chest about its parent's axes, on top of the turn
    // it already has.
    key.chestTurn = Turn(-degrees) * key.chestTurn;
    return key;
}

// A clip from one pose to another and held there.
Clip TransitionClip(std::int32_t frames, const BodyPose& from, const BodyPose& to, float arrive = 1.0f) {
    // This clip serves only to ask the duration. `arrive` is a share of it: at 0.8 the second pose
    // is reached after four fifths and KeyedClip holds it for the rest.
    Clip clip;
    clip.frames = frames;
    return KeyedClip(frames, {{0, from}, {clip.Duration() * arrive, to}});
}

// The look of a rest variant at its middle: about him, down at his weapon, or his weight shifted.
KeyPose RestVariant(KeyPose key, Posture posture, std::int32_t variant) {
    // Variant 0 falls to the default and leaves the rest as it is; variant 6 would be the same as
    // 0 again.
    switch (variant % 6) {
        case 1:
            key.look = Normalized(key.look + Vec3{0.8f, 0, 0});
            break;
        case 2:
            key.look = Normalized(key.look + Vec3{-0.8f, 0, 0});
            break;
        case 3:
            // The feet keep their places, so the legs bend to follow the shifted pelvis. Lying
            // down, both changes are zero and this variant looks like the plain rest.
            key.pelvis.x += posture == Posture::Prone ? 0.0f : 0.04f;
            key.pelvisTurn = Turn(0, posture == Posture::Prone ? 0.0f : 6.0f) * key.pelvisTurn;
            break;
        case 4:
            // With no weapon, or one that is not in his hands, just the gaze drops.
            if (key.weapon && key.weapon->held) {
                key.weapon->along = Normalized(key.weapon->along + Vec3{0, 0.4f, 0});
            }
            key.look = Normalized(key.look + Vec3{0, -0.6f, 0});
            break;
        case 5:
            key.look = Normalized(key.look + Vec3{0.3f, 0.3f, 0});
            break;
        default:
            break;
    }
    return key;
}

// A foot's place in a stride: on the ground moving back from `reach` ahead to as far behind, then lifted forward.
Vec3 StrideAnkle(float phase, float side, float reach, float stance, float lift, float spread) {
    // Wraps the phase into 0 to 1, because the right foot runs half a cycle ahead and passes 1: a
    // phase of 1.25 counts as 0.25.
    const float p = phase - std::floor(phase);
    if (p < stance) {
        // With a reach of 0.3 and a stance of 0.5, z goes from 0.3 at p = 0 through 0 at 0.25 to
        // -0.3 at 0.5. The speed must be even here, as the ground passes under the foot evenly.
        return {side * spread, kAnkleHeight, reach - 2.0f * reach * p / stance};
    }
    const float u = (p - stance) / (1.0f - stance);
    // `u` runs from 0 to 1 over the lifted part. The sine is zero at both ends, so the foot leaves
    // and meets the ground without a step in height.
    return {side * spread, kAnkleHeight + lift * std::sin(u * std::numbers::pi_v<float>), -reach + 2.0f * reach * u};
}

// What makes one upright gait differ from another: the body's pose, the share of the cycle a foot
// stays down, how high the foot lifts and the pelvis bobs, and the hips' swing in degrees.
struct GaitShape {
    KeyPose body;
    float stance;
    float lift;
    float bob;
    float swingYaw;
};

GaitShape ShapeOf(Gait gait, const WeaponHold& hold, std::int32_t variant) {
    // These are the walk's values. A stance above 0.5 keeps both feet down for a moment at each
    // change of foot.
    GaitShape shape{RestPose(Posture::Standing, hold), 0.55f, 0.12f, 0.025f, 5.0f};
    const float lean = static_cast<float>(variant) * 3.0f;
    switch (gait) {
        case Gait::Run:
            // With a stance of 0.35 the left foot is down from phase 0 to 0.35 and the right from
            // 0.5 to 0.85, so in between both are off the ground.
            shape = {RestPose(Posture::Standing, hold), 0.35f, 0.25f, 0.04f, 8.0f};
            shape.body.pelvis.y = 0.9f;
            shape.body.pelvisTurn = Turn(8.0f + lean);
            shape.body.spineTurn = Turn(6.0f);
            break;
        case Gait::CrouchedWalk:
            shape = {RestPose(Posture::Standing, hold), 0.6f, 0.1f, 0.02f, 4.0f};
            shape.body.pelvis.y = 0.74f;
            shape.body.pelvisTurn = Turn(18.0f + lean);
            shape.body.spineTurn = Turn(10.0f);
            shape.body.look = {0, 0.45f, 1.0f};
            break;
        default:
            shape.body.pelvis.y = 0.93f;
            shape.body.pelvisTurn = Turn(lean);
            break;
    }
    return shape;
}

BodyPose StridePose(const GaitShape& shape, const WeaponHold& hold, float phase, float reach) {
    KeyPose key = shape.body;
    key.left.ankle.target = StrideAnkle(phase, 1.0f, reach, shape.stance, shape.lift, 0.11f);
    key.right.ankle.target = StrideAnkle(phase + 0.5f, -1.0f, reach, shape.stance, shape.lift, 0.11f);
    key.left.toes = {0.1f, 0, 1.0f};
    key.right.toes = {-0.1f, 0, 1.0f};
    // Highest over a foot, lowest as the weight passes from one to the other.
    key.pelvis.y += shape.bob * std::cos(2.0f * kTwoPi * phase);
    // The chest takes the opposite swing to the hips, which keeps the shoulders and the weapon
    // from swaying with each step. Both swings are zero at phases 0 and 1, where the cycle joins.
    key.pelvisTurn = Turn(0, shape.swingYaw * std::sin(kTwoPi * phase)) * key.pelvisTurn;
    key.chestTurn = Turn(0, -shape.swingYaw * std::sin(kTwoPi * phase)) * key.chestTurn;
    return Pose(key, hold);
}

// Crawling: a hand and the other side's knee reach forward together, then pull back on the ground.
BodyPose CrawlPose(const WeaponHold& hold, float phase, float reach, std::int32_t variant) {
    KeyPose key = RestPose(Posture::Prone, hold);
    key.pelvis.y += static_cast<float>(variant) * 0.03f;
    key.chestTurn = Turn(-6.0f);
    // As it is not `held`, MakePose leaves the hands to the places set below. A rifle then travels
    // with the right hand and takes just its direction from here, while a weapon on the
    // heavy-weapon bone is put at `grip`, measured from the model's origin.
    if (key.weapon) {
        // Carried along in the right hand, or lying across his arms.
        key.weapon = WeaponPlace{.grip = {-0.2f, 0.06f, 0.2f},
                                 .along = {0.25f, 0, 1.0f},
                                 .top = {0, 1.0f, 0},
                                 .support = 0.2f,
                                 .fromChest = false,
                                 .held = false};
    }
    // The first half of the cycle pulls back along the ground, the second returns 0.05 higher at
    // its middle. With `ahead` 0.45 and a reach of 0.1, the hand goes from 0.55 to 0.35 and back.
    const auto limb = [&](float offset, float side, float ahead, float height) {
        const float p = phase + offset - std::floor(phase + offset);
        const bool pulling = p < 0.5f;
        const float u = pulling ? p / 0.5f : (p - 0.5f) / 0.5f;
        const float z = pulling ? ahead + reach - 2.0f * reach * u : ahead - reach + 2.0f * reach * u;
        const float y = height + (pulling ? 0.0f : 0.05f * std::sin(u * std::numbers::pi_v<float>));
        return Vec3{side, y, z};
    };
    key.leftHand = Reach{limb(0.0f, 0.25f, 0.45f, 0.07f), {1.0f, -1.0f, 0}};
    key.rightHand = Reach{limb(0.5f, -0.25f, 0.45f, 0.07f), {-1.0f, -1.0f, 0}};
    // The knee drawn up beside him pushes as the hand on the other side pulls.
    const Vec3 rightFoot = limb(0.0f, -0.32f, -1.05f, 0.1f);
    const Vec3 leftFoot = limb(0.5f, 0.32f, -1.05f, 0.1f);
    key.right.ankle = {rightFoot, {-1.0f, 0, 0.4f}};
    key.left.ankle = {leftFoot, {1.0f, 0, 0.4f}};
    key.look = {0, 0.25f, 1.0f};
    return Pose(key, hold);
}

// The crawl is split off here because ShapeOf describes upright gaits and would give it the walk's
// values.
BodyPose GaitPose(Gait gait, const WeaponHold& hold, float phase, float reach, std::int32_t variant) {
    if (gait == Gait::Crawl) {
        return CrawlPose(hold, phase, reach, variant);
    }
    return StridePose(ShapeOf(gait, hold, variant), hold, phase, reach);
}

Posture PostureOf(Gait gait) {
    switch (gait) {
        case Gait::Crawl:
            return Posture::Prone;
        case Gait::CrouchedWalk:
            return Posture::Crouching;
        default:
            return Posture::Standing;
    }
}

// On hands and knees, half-way between kneeling and lying down.
KeyPose OnAllFours(const WeaponHold& hold) {
    // Starts from the crouching rest to keep its way of holding the weapon, then replaces the
    // pelvis, feet and gaze.
    KeyPose key = RestPose(Posture::Crouching, hold);
    key.pelvis = {0, 0.5f, -0.25f};
    key.pelvisTurn = Turn(55.0f);
    key.left.ankle = {{0.14f, 0.1f, -0.75f}, {0, -1.0f, 0.3f}};
    key.right.ankle = {{-0.14f, 0.1f, -0.75f}, {0, -1.0f, 0.3f}};
    key.left.toes = {0.1f, -0.3f, -1.0f};
    key.right.toes = {-0.1f, -0.3f, -1.0f};
    // A place of its own takes the left hand off the weapon and sets it on the ground; the right
    // hand keeps the grip.
    key.leftHand = Reach{{0.2f, 0.08f, 0.4f}, {1.0f, 0, -0.5f}};
    if (key.weapon && key.weapon->held) {
        key.weapon->grip = {-0.2f, -0.5f, 0.35f};
        key.weapon->along = {0.2f, 0, 1.0f};
    }
    key.look = {0, 0, 1.0f};
    return key;
}

// Applied to both throwing poses, so the weapon does not swing round between them.
KeyPose ThrowHold(KeyPose key) {
    // The weapon hangs from the throwing hand, out of the way.
    if (key.weapon && key.weapon->held) {
        key.weapon->along = {0, -1.0f, 0.3f};
        key.weapon->top = {0, 0, 1.0f};
    }
    return key;
}

} // namespace

// Needs at least one key, and the keys in rising time, since playback looks for the first key
// later than the moment asked for. Each key is written to each bone's track, so the tracks share
// the same times.
Clip KeyedClip(std::int32_t frames, const std::vector<PoseKey>& keys) {
    Clip clip;
    clip.frames = frames;
    clip.tracks.resize(kSoldierBones);
    const float end = clip.Duration();
    for (const PoseKey& key : keys) {
        // A key set beyond the clip's end is pulled back to it, so no track runs longer than the
        // clip.
        const float at = std::min(key.at, end);
        for (std::size_t bone = 0; bone < kSoldierBones; ++bone) {
            clip.tracks[bone].push_back(KeyOf(key.pose, static_cast<SoldierBone>(bone), at));
        }
    }
    // Repeats the last pose at the end, so the tracks cover the whole clip; a fall that is down at
    // three quarters lies still from there on.
    if (keys.back().at < end) {
        for (std::size_t bone = 0; bone < kSoldierBones; ++bone) {
            clip.tracks[bone].push_back(KeyOf(keys.back().pose, static_cast<SoldierBone>(bone), end));
        }
    }
    return clip;
}

// The variant's look builds up to the middle and fades again, with a breath at each quarter. The
// first and last keys are the same pose, so the loop closes.
Clip RestClip(Posture posture, const WeaponHold& hold, std::int32_t variant) {
    const KeyPose rest = RestPose(posture, hold);
    const float end = Seconds(kRestFrames - 1);
    const BodyPose still = Pose(rest, hold);
    return KeyedClip(kRestFrames, {{0, still},
                                   {end * 0.25f, Pose(Breathing(RestVariant(rest, posture, variant), 2.0f), hold)},
                                   {end * 0.5f, Pose(RestVariant(rest, posture, variant), hold)},
                                   {end * 0.75f, Pose(Breathing(rest, 2.0f), hold)},
                                   {end, still}});
}

Clip AimRestClip(Posture posture, const WeaponHold& hold) {
    KeyPose aim = AimPose(posture, hold);
    const float end = Seconds(kRestFrames - 1);
    const BodyPose still = Pose(aim, hold);
    KeyPose swayed = Breathing(aim, 1.5f);
    // The grip rises a little with the breath, and the hands follow because the pose is solved
    // again from the moved weapon.
    if (swayed.weapon) {
        swayed.weapon->grip.y += 0.01f;
    }
    return KeyedClip(kRestFrames, {{0, still}, {end * 0.5f, Pose(swayed, hold)}, {end, still}});
}

Clip RaiseClip(Posture posture, const WeaponHold& hold) {
    return TransitionClip(kQuickFrames, Pose(RestPose(posture, hold), hold), Pose(AimPose(posture, hold), hold));
}

// RaiseClip's two poses in the other order, so raising and lowering meet the rests and aimed rests
// exactly.
Clip LowerClip(Posture posture, const WeaponHold& hold) {
    return TransitionClip(kQuickFrames, Pose(AimPose(posture, hold), hold), Pose(RestPose(posture, hold), hold));
}

// Needs AimPose to give a weapon, as both kinds of kick change its place.
Clip FireClip(Posture posture, const WeaponHold& hold, std::int32_t frames, std::int32_t fireFrame) {
    const KeyPose aim = AimPose(posture, hold);
    KeyPose kick = aim;
    if (hold.dropsRounds) {
        // The round dropped down the tube: hands up at its muzzle before, ducked away after.
        kick.look = {0, -0.9f, 0.4f};
        kick.spineTurn = Turn(35.0f);
        kick.weapon->rightAt = 0.2f;
    } else {
        // The recoil pushes the weapon 0.05 back along its barrel, tips the muzzle up and leans
        // the chest back.
        kick.weapon->grip = kick.weapon->grip - Normalized(kick.weapon->along) * 0.05f;
        kick.weapon->along = Normalized(kick.weapon->along + Vec3{0, 0.12f, 0});
        kick.chestTurn = Turn(-3.0f) * kick.chestTurn;
    }
    // The aim is keyed again at the fire frame to keep him still until the shot; otherwise he
    // would drift towards the kick from the start. For fire frame 5 the kick comes at frame 6 and
    // the aim is back at frame 10, so the clip should have more than ten frames.
    const float fire = Seconds(fireFrame);
    return KeyedClip(frames, {{0, Pose(aim, hold)},
                              {fire, Pose(aim, hold)},
                              {fire + kSecondsPerFrame, Pose(kick, hold)},
                              {fire + 5.0f * kSecondsPerFrame, Pose(aim, hold)}});
}

Clip ReloadClip(Posture posture, const WeaponHold& hold) {
    constexpr std::int32_t kFrames = 22;
    const KeyPose rest = RestPose(posture, hold);
    KeyPose working = rest;
    if (working.weapon && working.weapon->held) {
        working.weapon->along = Normalized(working.weapon->along + Vec3{0, 0.5f, 0.3f});
        // Brings the left hand back almost to the grip, where the reloading is done.
        working.weapon->support = 0.02f;
    }
    working.look = Normalized(working.look + Vec3{-0.2f, -0.7f, 0});
    const float end = Seconds(kFrames - 1);
    // He works from a quarter to three quarters of the clip, and the breath in the second working
    // pose keeps him from freezing there.
    return KeyedClip(kFrames, {{0, Pose(rest, hold)},
                               {end * 0.25f, Pose(working, hold)},
                               {end * 0.75f, Pose(Breathing(working, 3.0f), hold)},
                               {end, Pose(rest, hold)}});
}

Clip ThrowClip(Posture posture, const WeaponHold& hold, std::int32_t frames, std::int32_t releaseFrame) {
    // The arm is fully back at 0.6 of the release time and comes through at the release: frames 3
    // and 5 for a release at 5. The release must come before 85 percent of the clip, where he is
    // at rest again, or the keys would be out of order.
    const float release = Seconds(releaseFrame);
    return KeyedClip(frames, {{0, Pose(RestPose(posture, hold), hold)},
                              {release * 0.6f, Pose(ThrowHold(ThrowBackPose(posture, hold)), hold)},
                              {release, Pose(ThrowHold(ThrowThroughPose(posture, hold)), hold)},
                              {Seconds(frames - 1) * 0.85f, Pose(RestPose(posture, hold), hold)}});
}

Clip TurnClip(Posture posture, const WeaponHold& hold, bool toLeft) {
    const std::int32_t frames = posture == Posture::Prone ? 24 : (posture == Posture::Crouching ? 15 : 12);
    const KeyPose rest = RestPose(posture, hold);
    const float side = toLeft ? 1.0f : -1.0f;
    KeyPose first = rest;
    KeyPose second = rest;
    if (posture == Posture::Prone) {
        // Hitching round on his elbows, the legs swung the other way.
        first.pelvis.x -= 0.06f * side;
        // Rolls the chest to the side through the third angle, while the poses for the other
        // postures step with the feet.
        second.chestTurn = Turn(0, 0, 6.0f * side) * rest.chestTurn;
    } else {
        // The foot on the side he turns to steps first. The second pose starts again from the
        // rest, so that foot is down before the other one lifts.
        FootPlace& leading = toLeft ? first.left : first.right;
        leading.ankle.target = leading.ankle.target + Vec3{0.06f * side, 0.1f, 0.04f};
        FootPlace& following = toLeft ? second.right : second.left;
        following.ankle.target = following.ankle.target + Vec3{0.04f * side, 0.1f, 0};
    }
    // The hips swing 8 degrees in the first pose only, and the clip ends in the rest it began
    // with, so the clip itself does not leave him facing another way.
    first.pelvisTurn = Turn(0, 8.0f * side) * first.pelvisTurn;
    const float end = Seconds(frames - 1);
    return KeyedClip(frames, {{0, Pose(rest, hold)},
                              {end * 0.3f, Pose(first, hold)},
                              {end * 0.7f, Pose(second, hold)},
                              {end, Pose(rest, hold)}});
}

Clip GaitClip(Gait gait, const WeaponHold& hold, float groundSpeed, std::int32_t frames, std::int32_t variant) {
    Clip clip;
    clip.frames = frames;
    const float cycle = clip.Duration();
    // Each foot (or hand) is on the ground for its stance share of the cycle, moving back at the ground speed.
    const float stance = gait == Gait::Crawl ? 0.5f : ShapeOf(gait, hold, variant).stance;
    // A foot on the ground covers twice the reach in `stance` of the cycle, which must equal the
    // ground speed times that time. At speed 3 with a half-second cycle and a stance of 0.35, the
    // reach is 0.2625.
    const float reach = 0.5f * groundSpeed * cycle * stance;
    constexpr std::int32_t kKeys = 16;
    std::vector<PoseKey> keys;
    // Seventeen keys, however many frames the clip has. The last is at phase 1, which wraps to the
    // same pose as phase 0 and closes the loop.
    for (std::int32_t k = 0; k <= kKeys; ++k) {
        const float phase = static_cast<float>(k) / static_cast<float>(kKeys);
        keys.push_back({phase * cycle, GaitPose(gait, hold, phase, reach, variant)});
    }
    return KeyedClip(frames, keys);
}

// Starts from one fixed moment of the stride, whatever step he was in: at phase 0.25 of a walk the
// left foot is nearly under him and the right one is in the air.
Clip StopClip(Gait gait, const WeaponHold& hold) {
    return TransitionClip(kQuickFrames, GaitPose(gait, hold, 0.25f, 0.2f, 0),
                          Pose(RestPose(PostureOf(gait), hold), hold));
}

Clip StanceClip(Posture from, Posture to, const WeaponHold& hold) {
    const BodyPose start = Pose(RestPose(from, hold), hold);
    const BodyPose end = Pose(RestPose(to, hold), hold);
    // Blending straight between lying and crouching would pass through poses no body takes, so he
    // goes over hands and knees. The other changes blend directly in 12 frames.
    if (from == Posture::Prone || to == Posture::Prone) {
        constexpr std::int32_t kFrames = 18;
        const BodyPose fours = Pose(OnAllFours(hold), hold);
        return KeyedClip(kFrames, {{0, start}, {Seconds(kFrames - 1) * 0.45f, fours}, {Seconds(kFrames - 1), end}});
    }
    return TransitionClip(12, start, end);
}

// FallenPose is not told the posture he fell from, so the crouching and the standing fall onto the
// back end in the same pose.
Clip FallClip(Posture from, Fallen fallen, const WeaponHold& hold) {
    constexpr std::int32_t kFrames = 22;
    const float end = Seconds(kFrames - 1);
    const KeyPose start = from == Posture::Prone ? RestPose(from, hold) : AimPose(from, hold);
    // Down at three quarters of the clip, and held there.
    return KeyedClip(kFrames, {{0, Pose(start, hold)},
                               {end * 0.3f, Pose(FallingPose(from, fallen), hold)},
                               {end * 0.75f, Pose(FallenPose(fallen), hold)}});
}

Clip WoundClip(Posture posture, const WeaponHold& hold, std::int32_t variant) {
    constexpr std::int32_t kFrames = 14;
    // Spreads the variants over the body's twist, from -30 degrees for variant 0 to 28.5 for
    // variant 9.
    const float twist = -30.0f + 6.5f * static_cast<float>(variant);
    const float end = Seconds(kFrames - 1);
    const BodyPose rest = Pose(RestPose(posture, hold), hold);
    const BodyPose hit = Pose(WoundedPose(posture, hold, twist), hold);
    // The hit comes fast, within a fifth of the clip, and is held to 0.6 before he recovers.
    return KeyedClip(kFrames, {{0, rest}, {end * 0.2f, hit}, {end * 0.6f, hit}, {end, rest}});
}

// Ends in the same SurrenderPose that SurrenderRestClip loops on, so the two join; CowerClip and
// CowerRestClip are paired in the same way.
Clip SurrenderClip(Posture posture, const WeaponHold& hold) {
    return TransitionClip(15, Pose(RestPose(posture, hold), hold), Pose(SurrenderPose(posture), hold), 0.8f);
}

Clip SurrenderRestClip(Posture posture, const WeaponHold& hold) {
    const KeyPose down = SurrenderPose(posture);
    const float end = Seconds(kRestFrames - 1);
    return KeyedClip(kRestFrames,
                     {{0, Pose(down, hold)}, {end * 0.5f, Pose(Breathing(down, 3.0f), hold)}, {end, Pose(down, hold)}});
}

Clip CowerClip(Posture posture, const WeaponHold& hold) {
    return TransitionClip(10, Pose(RestPose(posture, hold), hold), Pose(CowerPose(posture), hold), 0.7f);
}

Clip CowerRestClip(Posture posture, const WeaponHold& hold) {
    const KeyPose down = CowerPose(posture);
    const float end = Seconds(kRestFrames - 1);
    return KeyedClip(kRestFrames,
                     {{0, Pose(down, hold)}, {end * 0.5f, Pose(Breathing(down, 4.0f), hold)}, {end, Pose(down, hold)}});
}

Clip BlowClip(Blow blow, const WeaponHold& hold) {
    constexpr std::int32_t kFrames = 12;
    const BodyPose ready = Pose(AimPose(Posture::Standing, hold), hold);
    // A block first takes the butt blow's pose and then gets its own weapon place below, which
    // needs BlowPose to give a weapon.
    KeyPose struck = BlowPose(hold, blow == Blow::Thrust);
    if (blow == Blow::Block) {
        struck.weapon->grip = {-0.22f, 0.25f, 0.3f};
        // Points the weapon across his body to the left, as a bar in front of him.
        struck.weapon->along = {1.0f, 0.15f, 0.1f};
        struck.weapon->top = {0, 0, 1.0f};
    }
    const float end = Seconds(kFrames - 1);
    return KeyedClip(kFrames, {{0, ready}, {end * 0.4f, Pose(struck, hold)}, {end, ready}});
}

Clip ClimbClip(const WeaponHold& hold) {
    constexpr std::int32_t kFrames = 18;
    const float end = Seconds(kFrames - 1);
    // Standing at both ends, since the way over the wall comes from the ground speed in the
    // animation's row. ClimbPose gives the two stages between, at 0.35 and 0.7 of the clip.
    const BodyPose standing = Pose(RestPose(Posture::Standing, hold), hold);
    return KeyedClip(kFrames, {{0, standing},
                               {end * 0.35f, Pose(ClimbPose(hold, true), hold)},
                               {end * 0.7f, Pose(ClimbPose(hold, false), hold)},
                               {end, standing}});
}

} // namespace datakit
