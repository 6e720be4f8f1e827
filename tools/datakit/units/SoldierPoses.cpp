/*
 * Builds the soldier's key poses by value, mostly from four base bodies: standing, kneeling on one
 * knee, prone and kneeling upright. A pose function usually takes such a body, has Holding put the
 * weapon in place where a WeaponHold is given, and then overwrites the parts that differ, so a
 * change to a base body shows in the poses built on it. Here x is positive to his left, y is up
 * and z runs ahead. Turns are in degrees, and a positive first argument to Turn bends him forward.
 * Only constants are shared, so the functions can be called in any order.
 */
#include "tools/datakit/units/SoldierPoses.h"

namespace datakit {
namespace {

// Directions that go with an ankle's target: ahead for a leg he stands on, down for a knee resting
// on the ground. They are directions, not places.
constexpr Vec3 kKneeAhead{0, 0.2f, 1.0f};
constexpr Vec3 kKneeDown{0, -1.0f, 0.3f};

// Base of the upright poses. The left ankle is 0.04 ahead and the right 0.04 behind, so the feet
// aren't quite level, and the toes point slightly outward.
KeyPose StandingBody() {
    KeyPose body;
    body.pelvis = {0, 0.99f, 0};
    body.left = {{{0.12f, kAnkleHeight, 0.04f}, kKneeAhead}, {0.15f, 0, 1.0f}};
    body.right = {{{-0.12f, kAnkleHeight, -0.04f}, kKneeAhead}, {-0.15f, 0, 1.0f}};
    return body;
}

// On his right knee, the left foot planted ahead.
KeyPose KneelingBody() {
    KeyPose body;
    // The pelvis sits 0.44 below the standing 0.99. The crouching rest, aim, wound and throw poses
    // all start from this height.
    body.pelvis = {0, 0.55f, -0.06f};
    body.pelvisTurn = Turn(6.0f);
    body.left = {{{0.15f, kAnkleHeight, 0.38f}, kKneeAhead}, {0.1f, 0, 1.0f}};
    // The toes tucked under, the heel up.
    body.right = {{{-0.13f, 0.17f, -0.52f}, kKneeDown}, {0, -1.0f, 0.3f}, {0, 0.3f, 1.0f}};
    return body;
}

// Face down along his heading, the legs straight behind, the shoulders a little raised.
KeyPose ProneBody() {
    KeyPose body;
    // The pelvis lies 0.4 behind the origin and the ankles 0.93 behind that, so his upper body
    // reaches forward over the origin.
    body.pelvis = {0, 0.13f, -0.4f};
    body.pelvisTurn = Turn(90.0f);
    // Negative turns against the pelvis's 90 degrees bend the back upward: 4 degrees at the spine,
    // 12 more at the chest.
    body.spineTurn = Turn(-4.0f);
    body.chestTurn = Turn(-12.0f);
    body.left = {{{0.17f, 0.11f, -1.33f}, {0, 1.0f, 0}}, {0.1f, -0.3f, -1.0f}, {0, -1.0f, 0.3f}};
    body.right = {{{-0.17f, 0.11f, -1.33f}, {0, 1.0f, 0}}, {-0.1f, -0.3f, -1.0f}, {0, -1.0f, 0.3f}};
    body.look = {0, 0.3f, 1.0f};
    return body;
}

// On both knees, upright.
KeyPose KneelingUprightBody() {
    KeyPose body;
    // FallingPose and CowerPose move this pelvis but keep the ankles below, so the legs must still
    // reach them from the new place.
    body.pelvis = {0, 0.55f, -0.12f};
    body.left = {{{0.13f, 0.1f, -0.62f}, kKneeDown}, {0.1f, -0.3f, -1.0f}, {0, -1.0f, 0.3f}};
    body.right = {{{-0.13f, 0.1f, -0.62f}, kKneeDown}, {-0.1f, -0.3f, -1.0f}, {0, -1.0f, 0.3f}};
    return body;
}

// A posture other than prone or crouching gets the standing body.
KeyPose BodyOf(Posture posture) {
    switch (posture) {
        case Posture::Prone:
            return ProneBody();
        case Posture::Crouching:
            return KneelingBody();
        default:
            return StandingBody();
    }
}

// Works on its own copy of the body. The weapon is always set afterwards, which BlowPose relies on
// when it changes parts of it.
KeyPose Holding(KeyPose body, const WeaponPlace& place) {
    body.weapon = place;
    return body;
}

// His weapon dropped on the ground beside him, lying along `along`.
WeaponPlace Dropped(const Vec3& at, const Vec3& along) {
    WeaponPlace place;
    place.grip = at;
    place.along = along;
    // The grip counts from the same origin as the pelvis and feet, not from the chest, so turning
    // the body doesn't lift the weapon off the ground.
    place.fromChest = false;
    place.held = false;
    return place;
}

} // namespace

// Prone has a weapon place of its own, while crouching and standing share one. The wound and throw
// poses start from this pose, so they inherit the choice.
KeyPose RestPose(Posture posture, const WeaponHold& hold) {
    if (posture == Posture::Prone) {
        return Holding(ProneBody(), hold.proneLow);
    }
    return Holding(BodyOf(posture), hold.low);
}

// There are three cases: prone, standing, and kneeling for everything else. A standing soldier
// whose hold has kneelsToAim set also gets the kneeling body, so going from his rest to his aim
// takes the pelvis from 0.99 down to 0.55 + 0.04 = 0.59.
KeyPose AimPose(Posture posture, const WeaponHold& hold) {
    if (posture == Posture::Prone) {
        KeyPose key = Holding(ProneBody(), hold.proneAim);
        // Raises the chest 10 degrees beyond the prone body's own 12.
        key.chestTurn = Turn(-22.0f);
        key.look = {0, 0.1f, 1.0f};
        return key;
    }
    if (posture == Posture::Standing && !hold.kneelsToAim) {
        KeyPose key = Holding(StandingBody(), hold.aim);
        // Side on to the target, the left foot forward.
        key.left.ankle.target = {0.1f, kAnkleHeight, 0.2f};
        key.right.ankle.target = {-0.16f, kAnkleHeight, -0.12f};
        key.spineTurn = Turn(4.0f, -12.0f);
        key.look = {0, -0.08f, 1.0f};
        return key;
    }
    KeyPose key = Holding(KneelingBody(), hold.aim);
    key.pelvis.y += 0.04f;
    key.spineTurn = Turn(2.0f, -10.0f);
    key.look = {0, -0.08f, 1.0f};
    // Replaces the spine turn and look set just above instead of adding to them: he bends 24
    // degrees forward with no twist and looks down at the weapon's side of the work.
    if (hold.dropsRounds) {
        key.spineTurn = Turn(24.0f);
        key.look = {0, -0.4f, 1.0f};
    }
    return key;
}

// Each case sets the whole body, both hands and the dropped weapon. The first two and the last
// begin with a blank KeyPose, so whatever they leave out, such as the spine's turn, keeps its
// default.
KeyPose FallenPose(Fallen fallen) {
    KeyPose key;
    switch (fallen) {
        case Fallen::OnBack:
            key.pelvis = {0, 0.13f, -0.75f};
            key.pelvisTurn = Turn(-90.0f, 8.0f);
            key.left = {{{0.24f, 0.1f, 0.12f}, {0, 1.0f, 0}}, {0.35f, 1.0f, 0.1f}, {0, 0, -1.0f}};
            key.right = {{{-0.2f, 0.1f, 0.16f}, {0, 1.0f, 0}}, {-0.3f, 1.0f, 0.1f}, {0, 0, -1.0f}};
            key.leftHand = Reach{{0.62f, 0.07f, -1.0f}, {0, -1.0f, 0}};
            key.rightHand = Reach{{-0.58f, 0.07f, -0.55f}, {0, -1.0f, 0}};
            key.weapon = Dropped({-0.75f, 0.04f, -0.3f}, {-0.2f, 0, 1.0f});
            key.look = {0.6f, 1.0f, 0};
            key.lookUp = {0, 0, -1.0f};
            break;
        case Fallen::OnSide:
            // On his right side across his heading, knees drawn up.
            key.pelvis = {-0.15f, 0.17f, 0};
            key.pelvisTurn = Turn(15.0f, 0, 90.0f);
            key.left = {{{0.5f, 0.22f, 0.38f}, {0, 0, 1.0f}}, {0.2f, 0, 1.0f}, {-1.0f, 0, 0}};
            key.right = {{{0.58f, 0.08f, 0.2f}, {0, 0, 1.0f}}, {0.2f, 0, 1.0f}, {-1.0f, 0, 0}};
            key.leftHand = Reach{{-0.35f, 0.2f, 0.5f}, {0, 1.0f, 0}};
            key.rightHand = Reach{{-1.0f, 0.06f, 0.15f}, {0, -1.0f, 0}};
            key.weapon = Dropped({-0.8f, 0.04f, 0.5f}, {0.3f, 0, 1.0f});
            key.look = {0, -0.3f, 1.0f};
            key.lookUp = {-1.0f, 0, 0};
            break;
        case Fallen::RolledOver:
            // The assignment replaces the whole key, so it has to come before the changes below.
            // The spine's turn and the toe directions carry over from the prone body.
            key = ProneBody();
            key.pelvis = {0.05f, 0.17f, -0.4f};
            // The roll is about the body's own upright axis, which the 90 degree turn lays along
            // his heading. Swapping the two factors would give a different turn.
            key.pelvisTurn = Turn(90.0f) * AxisAngle({0, 1.0f, 0}, 75.0f);
            key.chestTurn = Turn(0, 10.0f);
            key.left.ankle = {{0.25f, 0.25f, -1.2f}, {1.0f, 0, 0.5f}};
            key.right.ankle = {{0.1f, 0.08f, -1.25f}, {1.0f, 0, 0.5f}};
            key.leftHand = Reach{{0.45f, 0.3f, 0.35f}, {0, 1.0f, 0}};
            key.rightHand = Reach{{-0.15f, 0.06f, 0.75f}, {0, -1.0f, 0}};
            key.weapon = Dropped({-0.35f, 0.04f, 0.55f}, {0.2f, 0, 1.0f});
            key.look = {-0.3f, 0.2f, 1.0f};
            key.lookUp = {1.0f, 0, 0};
            break;
        case Fallen::FaceDown:
            key.pelvis = {0, 0.13f, 0.25f};
            key.pelvisTurn = Turn(90.0f, -10.0f);
            key.left = {{{0.25f, 0.09f, -0.6f}, {0, -1.0f, 0}}, {0.2f, -0.3f, -1.0f}, {0, -1.0f, 0.3f}};
            key.right = {{{-0.12f, 0.09f, -0.62f}, {0, -1.0f, 0}}, {-0.1f, -0.3f, -1.0f}, {0, -1.0f, 0.3f}};
            key.leftHand = Reach{{0.45f, 0.07f, 0.8f}, {1.0f, -1.0f, 0}};
            key.rightHand = Reach{{-0.42f, 0.07f, 0.15f}, {-1.0f, -1.0f, 0}};
            key.weapon = Dropped({-0.6f, 0.04f, 0.6f}, {-0.1f, 0, 1.0f});
            key.look = {1.0f, -0.2f, 0};
            key.lookUp = {0, 0, 1.0f};
            break;
    }
    return key;
}

// The pose between a posture and its FallenPose. It takes no hold and sets no weapon, but places
// both hands itself.
KeyPose FallingPose(Posture from, Fallen fallen) {
    if (from == Posture::Prone) {
        KeyPose key = ProneBody();
        // A roll passes through 30 of the 75 degrees it ends at in FallenPose; other falls from
        // prone stay unrolled.
        key.pelvisTurn = Turn(90.0f) * AxisAngle({0, 1.0f, 0}, fallen == Fallen::RolledOver ? 30.0f : 0.0f);
        key.chestTurn = Turn(-30.0f);
        key.leftHand = Reach{{0.35f, 0.4f, 0.45f}, {1.0f, 0, 0}};
        key.rightHand = Reach{{-0.35f, 0.35f, 0.3f}, {-1.0f, 0, 0}};
        key.look = {0, 0.8f, 1.0f};
        return key;
    }
    // The knees give, the body going the way it falls.
    KeyPose key = KneelingUprightBody();
    // Only falls to the back or the face lean, and the chest adds half as much again: -25 and
    // -12.5 degrees, or 30 and 15. A fall to the side has no lean and tips 30 degrees sideways
    // instead. From standing the pelvis is at 0.55 + 0.08 = 0.63, a little higher than from a
    // crouch.
    const float lean = fallen == Fallen::OnBack ? -25.0f : (fallen == Fallen::FaceDown ? 30.0f : 0.0f);
    key.pelvis.y += from == Posture::Standing ? 0.08f : 0.0f;
    key.pelvisTurn = Turn(lean, 0, fallen == Fallen::OnSide ? 30.0f : 0.0f);
    key.chestTurn = Turn(lean * 0.5f);
    key.leftHand = Reach{{0.4f, 0.75f, 0.25f}, {1.0f, -0.5f, 0}};
    key.rightHand = Reach{{-0.4f, 0.7f, 0.1f}, {-1.0f, -0.5f, 0}};
    key.look = {0, fallen == Fallen::OnBack ? 0.6f : -0.4f, 1.0f};
    return key;
}

// Starts from the rest pose, so the weapon stays where it was carried, and then bends the body and
// moves the left hand to the wound. The hand's target is a fixed point for each posture and
// doesn't follow `twist`.
KeyPose WoundedPose(Posture posture, const WeaponHold& hold, float twist) {
    KeyPose key = RestPose(posture, hold);
    const Vec3 chest = posture == Posture::Prone
                           ? Vec3{0.05f, 0.12f, 0.05f}
                           : (posture == Posture::Crouching ? Vec3{0.02f, 0.9f, 0.22f} : Vec3{0.02f, 1.2f, 0.22f});
    if (posture == Posture::Prone) {
        // Lying down, only the chest turns, by half the twist: 20 degrees becomes 10.
        key.chestTurn = Turn(5.0f, twist * 0.5f);
        key.look = {0, -0.4f, 1.0f};
    } else {
        // Lowers whichever body the rest gave: standing to 0.94, crouching to 0.50.
        key.pelvis.y -= 0.05f;
        key.spineTurn = Turn(22.0f, twist);
        key.chestTurn = Turn(12.0f);
        key.look = {0, -0.7f, 1.0f};
    }
    key.leftHand = Reach{chest, {1.0f, -1.0f, 0}};
    return key;
}

// Crouching and standing give the same kneeling pose. No weapon is set, as there is no hold to
// take one from.
KeyPose SurrenderPose(Posture posture) {
    KeyPose key = posture == Posture::Prone ? ProneBody() : KneelingUprightBody();
    const bool prone = posture == Posture::Prone;
    // His hands on his helmet: above his head when kneeling, before it when lying.
    key.leftHand = Reach{prone ? Vec3{0.12f, 0.3f, 0.55f} : Vec3{0.1f, 1.42f, 0.02f}, {1.0f, 0, 0.3f}};
    key.rightHand = Reach{prone ? Vec3{-0.12f, 0.3f, 0.55f} : Vec3{-0.1f, 1.42f, 0.02f}, {-1.0f, 0, 0.3f}};
    key.look = prone ? Vec3{0, -0.2f, 1.0f} : Vec3{0, -0.3f, 1.0f};
    return key;
}

KeyPose CowerPose(Posture posture) {
    KeyPose key = posture == Posture::Prone ? ProneBody() : KneelingUprightBody();
    if (posture == Posture::Prone) {
        key.chestTurn = Turn(6.0f);
        key.leftHand = Reach{{0.1f, 0.3f, 0.45f}, {1.0f, 0.5f, 0}};
        key.rightHand = Reach{{-0.1f, 0.3f, 0.45f}, {-1.0f, 0.5f, 0}};
        key.look = {0, -1.0f, 0.3f};
        return key;
    }
    // Folded over his knees.
    key.pelvis = {0, 0.42f, -0.3f};
    // The bend is shared out along the back, 35, 30 and 15 degrees, while the pelvis sinks from
    // 0.55 to 0.42 and moves back over the heels.
    key.pelvisTurn = Turn(35.0f);
    key.spineTurn = Turn(30.0f);
    key.chestTurn = Turn(15.0f);
    key.leftHand = Reach{{0.12f, 0.75f, 0.45f}, {1.0f, 0, 0}};
    key.rightHand = Reach{{-0.12f, 0.75f, 0.45f}, {-1.0f, 0, 0}};
    key.look = {0, -1.0f, 0.2f};
    return key;
}

// Pairs with ThrowThroughPose: between the two, the upright spine twists from -30 to 20 degrees
// and the right hand travels from 0.35 behind him to 0.6 ahead. Changing one pose alone changes
// the swing.
KeyPose ThrowBackPose(Posture posture, const WeaponHold& hold) {
    KeyPose key = RestPose(posture, hold);
    if (posture == Posture::Prone) {
        key.chestTurn = Turn(-25.0f, 0, 15.0f);
        key.rightHand = Reach{{-0.35f, 0.55f, -0.05f}, {-1.0f, 0, 0}};
        key.leftHand = Reach{{0.25f, 0.1f, 0.45f}, {1.0f, -1.0f, 0}};
        return key;
    }
    // Lowers both hands for a crouch, close to the pelvis's own drop of 0.44: the right hand goes
    // from 1.75 to 1.35.
    const float height = posture == Posture::Crouching ? 0.4f : 0.0f;
    key.spineTurn = Turn(-8.0f, -30.0f);
    key.rightHand = Reach{{-0.35f, 1.75f - height, -0.35f}, {-1.0f, 0, 0}};
    key.leftHand = Reach{{0.35f, 1.45f - height, 0.4f}, {1.0f, -1.0f, 0}};
    key.look = {0, 0.25f, 1.0f};
    return key;
}

KeyPose ThrowThroughPose(Posture posture, const WeaponHold& hold) {
    KeyPose key = RestPose(posture, hold);
    if (posture == Posture::Prone) {
        key.chestTurn = Turn(-25.0f, 0, -10.0f);
        key.rightHand = Reach{{-0.1f, 0.45f, 0.85f}, {-1.0f, 0, 0}};
        key.leftHand = Reach{{0.3f, 0.1f, 0.35f}, {1.0f, -1.0f, 0}};
        return key;
    }
    // Must match the drop in ThrowBackPose, or a crouching arm would rise or sink between the two
    // poses.
    const float height = posture == Posture::Crouching ? 0.4f : 0.0f;
    key.spineTurn = Turn(18.0f, 20.0f);
    key.rightHand = Reach{{0.0f, 1.25f - height, 0.6f}, {-1.0f, 0, 0}};
    key.leftHand = Reach{{0.3f, 1.0f - height, -0.1f}, {1.0f, -1.0f, 0}};
    key.look = {0, 0.1f, 1.0f};
    return key;
}

KeyPose ClimbPose(const WeaponHold& hold, bool leftLeading) {
    KeyPose key = Holding(StandingBody(), hold.low);
    const float side = leftLeading ? 1.0f : -1.0f;
    key.pelvis = {0, 1.05f, 0.1f};
    key.pelvisTurn = Turn(20.0f);
    // References into `key`, so writing through them changes the pose returned. With the right leg
    // leading, `side` is -1, which puts the raised foot at x = -0.12 and the left one at 0.12.
    // Only the ankles change; the toe directions stay as in the standing body.
    FootPlace& up = leftLeading ? key.left : key.right;
    FootPlace& down = leftLeading ? key.right : key.left;
    up.ankle = {{0.12f * side, 0.62f, 0.5f}, kKneeAhead};
    down.ankle = {{-0.12f * side, kAnkleHeight, -0.35f}, kKneeAhead};
    key.look = {0, -0.2f, 1.0f};
    return key;
}

// Both blows share a wide, lowered stance, the feet 0.87 apart from front to back. The weapon
// starts from the aimed place, and what isn't overwritten keeps the hold's values: a thrust leaves
// `top` alone, a butt stroke sets it too.
KeyPose BlowPose(const WeaponHold& hold, bool thrust) {
    KeyPose key = Holding(StandingBody(), hold.aim);
    key.pelvis.y = 0.93f;
    key.left.ankle.target = {0.14f, kAnkleHeight, 0.45f};
    key.right.ankle.target = {-0.14f, kAnkleHeight, -0.42f};
    key.spineTurn = Turn(12.0f);
    if (thrust) {
        key.weapon->grip = {-0.1f, -0.2f, 0.55f};
        key.weapon->along = {0, 0.08f, 1.0f};
    } else {
        // The butt swung up at him.
        key.weapon->grip = {-0.12f, -0.05f, 0.4f};
        key.weapon->along = {0.1f, 0.85f, -0.5f};
        key.weapon->top = {0, 0.5f, 0.85f};
    }
    return key;
}

} // namespace datakit
