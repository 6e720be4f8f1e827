#include "tools/datakit/units/SoldierPoses.h"

namespace datakit {
namespace {

constexpr Vec3 kKneeAhead{0, 0.2f, 1.0f};
constexpr Vec3 kKneeDown{0, -1.0f, 0.3f};

PoseSpec StandingBody() {
    PoseSpec body;
    body.pelvis = {0, 0.99f, 0};
    body.left = {{{0.12f, kAnkleHeight, 0.04f}, kKneeAhead}, {0.15f, 0, 1.0f}};
    body.right = {{{-0.12f, kAnkleHeight, -0.04f}, kKneeAhead}, {-0.15f, 0, 1.0f}};
    return body;
}

// On his right knee, the left foot planted ahead.
PoseSpec KneelingBody() {
    PoseSpec body;
    body.pelvis = {0, 0.55f, -0.06f};
    body.pelvisTurn = Turn(6.0f);
    body.left = {{{0.15f, kAnkleHeight, 0.38f}, kKneeAhead}, {0.1f, 0, 1.0f}};
    // The toes tucked under, the heel up.
    body.right = {{{-0.13f, 0.17f, -0.52f}, kKneeDown}, {0, -1.0f, 0.3f}, {0, 0.3f, 1.0f}};
    return body;
}

// Face down along his heading, the legs straight behind, the shoulders a little raised.
PoseSpec ProneBody() {
    PoseSpec body;
    body.pelvis = {0, 0.13f, -0.4f};
    body.pelvisTurn = Turn(90.0f);
    body.spineTurn = Turn(-4.0f);
    body.chestTurn = Turn(-12.0f);
    body.left = {{{0.17f, 0.11f, -1.33f}, {0, 1.0f, 0}}, {0.1f, -0.3f, -1.0f}, {0, -1.0f, 0.3f}};
    body.right = {{{-0.17f, 0.11f, -1.33f}, {0, 1.0f, 0}}, {-0.1f, -0.3f, -1.0f}, {0, -1.0f, 0.3f}};
    body.look = {0, 0.3f, 1.0f};
    return body;
}

// On both knees, upright.
PoseSpec KneelingUprightBody() {
    PoseSpec body;
    body.pelvis = {0, 0.55f, -0.12f};
    body.left = {{{0.13f, 0.1f, -0.62f}, kKneeDown}, {0.1f, -0.3f, -1.0f}, {0, -1.0f, 0.3f}};
    body.right = {{{-0.13f, 0.1f, -0.62f}, kKneeDown}, {-0.1f, -0.3f, -1.0f}, {0, -1.0f, 0.3f}};
    return body;
}

PoseSpec BodyOf(Posture posture) {
    switch (posture) {
        case Posture::Prone:
            return ProneBody();
        case Posture::Crouching:
            return KneelingBody();
        default:
            return StandingBody();
    }
}

PoseSpec Holding(PoseSpec body, const WeaponPlace& place) {
    body.weapon = place;
    return body;
}

// His weapon dropped on the ground beside him, lying along `along`.
WeaponPlace Dropped(const Vec3& at, const Vec3& along) {
    WeaponPlace place;
    place.grip = at;
    place.along = along;
    place.fromChest = false;
    place.held = false;
    return place;
}

} // namespace

PoseSpec RestSpec(Posture posture, const WeaponHold& hold) {
    if (posture == Posture::Prone) {
        return Holding(ProneBody(), hold.proneLow);
    }
    return Holding(BodyOf(posture), hold.low);
}

PoseSpec AimSpec(Posture posture, const WeaponHold& hold) {
    if (posture == Posture::Prone) {
        PoseSpec spec = Holding(ProneBody(), hold.proneAim);
        spec.chestTurn = Turn(-22.0f);
        spec.look = {0, 0.1f, 1.0f};
        return spec;
    }
    if (posture == Posture::Standing && !hold.kneelsToAim) {
        PoseSpec spec = Holding(StandingBody(), hold.aim);
        // Side on to the target, the left foot forward.
        spec.left.ankle.target = {0.1f, kAnkleHeight, 0.2f};
        spec.right.ankle.target = {-0.16f, kAnkleHeight, -0.12f};
        spec.spineTurn = Turn(4.0f, -12.0f);
        spec.look = {0, -0.08f, 1.0f};
        return spec;
    }
    PoseSpec spec = Holding(KneelingBody(), hold.aim);
    spec.pelvis.y += 0.04f;
    spec.spineTurn = Turn(2.0f, -10.0f);
    spec.look = {0, -0.08f, 1.0f};
    if (hold.dropsRounds) {
        spec.spineTurn = Turn(24.0f);
        spec.look = {0, -0.4f, 1.0f};
    }
    return spec;
}

PoseSpec FallenSpec(Fallen fallen) {
    PoseSpec spec;
    switch (fallen) {
        case Fallen::OnBack:
            spec.pelvis = {0, 0.13f, -0.75f};
            spec.pelvisTurn = Turn(-90.0f, 8.0f);
            spec.left = {{{0.24f, 0.1f, 0.12f}, {0, 1.0f, 0}}, {0.35f, 1.0f, 0.1f}, {0, 0, -1.0f}};
            spec.right = {{{-0.2f, 0.1f, 0.16f}, {0, 1.0f, 0}}, {-0.3f, 1.0f, 0.1f}, {0, 0, -1.0f}};
            spec.leftHand = Reach{{0.62f, 0.07f, -1.0f}, {0, -1.0f, 0}};
            spec.rightHand = Reach{{-0.58f, 0.07f, -0.55f}, {0, -1.0f, 0}};
            spec.weapon = Dropped({-0.75f, 0.04f, -0.3f}, {-0.2f, 0, 1.0f});
            spec.look = {0.6f, 1.0f, 0};
            spec.lookUp = {0, 0, -1.0f};
            break;
        case Fallen::OnSide:
            // On his right side across his heading, knees drawn up.
            spec.pelvis = {-0.15f, 0.17f, 0};
            spec.pelvisTurn = Turn(15.0f, 0, 90.0f);
            spec.left = {{{0.5f, 0.22f, 0.38f}, {0, 0, 1.0f}}, {0.2f, 0, 1.0f}, {-1.0f, 0, 0}};
            spec.right = {{{0.58f, 0.08f, 0.2f}, {0, 0, 1.0f}}, {0.2f, 0, 1.0f}, {-1.0f, 0, 0}};
            spec.leftHand = Reach{{-0.35f, 0.2f, 0.5f}, {0, 1.0f, 0}};
            spec.rightHand = Reach{{-1.0f, 0.06f, 0.15f}, {0, -1.0f, 0}};
            spec.weapon = Dropped({-0.8f, 0.04f, 0.5f}, {0.3f, 0, 1.0f});
            spec.look = {0, -0.3f, 1.0f};
            spec.lookUp = {-1.0f, 0, 0};
            break;
        case Fallen::RolledOver:
            spec = ProneBody();
            spec.pelvis = {0.05f, 0.17f, -0.4f};
            spec.pelvisTurn = Turn(90.0f) * AxisAngle({0, 1.0f, 0}, 75.0f);
            spec.chestTurn = Turn(0, 10.0f);
            spec.left.ankle = {{0.25f, 0.25f, -1.2f}, {1.0f, 0, 0.5f}};
            spec.right.ankle = {{0.1f, 0.08f, -1.25f}, {1.0f, 0, 0.5f}};
            spec.leftHand = Reach{{0.45f, 0.3f, 0.35f}, {0, 1.0f, 0}};
            spec.rightHand = Reach{{-0.15f, 0.06f, 0.75f}, {0, -1.0f, 0}};
            spec.weapon = Dropped({-0.35f, 0.04f, 0.55f}, {0.2f, 0, 1.0f});
            spec.look = {-0.3f, 0.2f, 1.0f};
            spec.lookUp = {1.0f, 0, 0};
            break;
        case Fallen::FaceDown:
            spec.pelvis = {0, 0.13f, 0.25f};
            spec.pelvisTurn = Turn(90.0f, -10.0f);
            spec.left = {{{0.25f, 0.09f, -0.6f}, {0, -1.0f, 0}}, {0.2f, -0.3f, -1.0f}, {0, -1.0f, 0.3f}};
            spec.right = {{{-0.12f, 0.09f, -0.62f}, {0, -1.0f, 0}}, {-0.1f, -0.3f, -1.0f}, {0, -1.0f, 0.3f}};
            spec.leftHand = Reach{{0.45f, 0.07f, 0.8f}, {1.0f, -1.0f, 0}};
            spec.rightHand = Reach{{-0.42f, 0.07f, 0.15f}, {-1.0f, -1.0f, 0}};
            spec.weapon = Dropped({-0.6f, 0.04f, 0.6f}, {-0.1f, 0, 1.0f});
            spec.look = {1.0f, -0.2f, 0};
            spec.lookUp = {0, 0, 1.0f};
            break;
    }
    return spec;
}

PoseSpec FallingSpec(Posture from, Fallen fallen) {
    if (from == Posture::Prone) {
        PoseSpec spec = ProneBody();
        spec.pelvisTurn = Turn(90.0f) * AxisAngle({0, 1.0f, 0}, fallen == Fallen::RolledOver ? 30.0f : 0.0f);
        spec.chestTurn = Turn(-30.0f);
        spec.leftHand = Reach{{0.35f, 0.4f, 0.45f}, {1.0f, 0, 0}};
        spec.rightHand = Reach{{-0.35f, 0.35f, 0.3f}, {-1.0f, 0, 0}};
        spec.look = {0, 0.8f, 1.0f};
        return spec;
    }
    // The knees give, the body going the way it falls.
    PoseSpec spec = KneelingUprightBody();
    const float lean = fallen == Fallen::OnBack ? -25.0f : (fallen == Fallen::FaceDown ? 30.0f : 0.0f);
    spec.pelvis.y += from == Posture::Standing ? 0.08f : 0.0f;
    spec.pelvisTurn = Turn(lean, 0, fallen == Fallen::OnSide ? 30.0f : 0.0f);
    spec.chestTurn = Turn(lean * 0.5f);
    spec.leftHand = Reach{{0.4f, 0.75f, 0.25f}, {1.0f, -0.5f, 0}};
    spec.rightHand = Reach{{-0.4f, 0.7f, 0.1f}, {-1.0f, -0.5f, 0}};
    spec.look = {0, fallen == Fallen::OnBack ? 0.6f : -0.4f, 1.0f};
    return spec;
}

PoseSpec WoundedSpec(Posture posture, const WeaponHold& hold, float twist) {
    PoseSpec spec = RestSpec(posture, hold);
    const Vec3 chest = posture == Posture::Prone
                           ? Vec3{0.05f, 0.12f, 0.05f}
                           : (posture == Posture::Crouching ? Vec3{0.02f, 0.9f, 0.22f} : Vec3{0.02f, 1.2f, 0.22f});
    if (posture == Posture::Prone) {
        spec.chestTurn = Turn(5.0f, twist * 0.5f);
        spec.look = {0, -0.4f, 1.0f};
    } else {
        spec.pelvis.y -= 0.05f;
        spec.spineTurn = Turn(22.0f, twist);
        spec.chestTurn = Turn(12.0f);
        spec.look = {0, -0.7f, 1.0f};
    }
    spec.leftHand = Reach{chest, {1.0f, -1.0f, 0}};
    return spec;
}

PoseSpec SurrenderSpec(Posture posture) {
    PoseSpec spec = posture == Posture::Prone ? ProneBody() : KneelingUprightBody();
    const bool prone = posture == Posture::Prone;
    // His hands on his helmet: above his head when kneeling, before it when lying.
    spec.leftHand = Reach{prone ? Vec3{0.12f, 0.3f, 0.55f} : Vec3{0.1f, 1.42f, 0.02f}, {1.0f, 0, 0.3f}};
    spec.rightHand = Reach{prone ? Vec3{-0.12f, 0.3f, 0.55f} : Vec3{-0.1f, 1.42f, 0.02f}, {-1.0f, 0, 0.3f}};
    spec.look = prone ? Vec3{0, -0.2f, 1.0f} : Vec3{0, -0.3f, 1.0f};
    return spec;
}

PoseSpec CowerSpec(Posture posture) {
    PoseSpec spec = posture == Posture::Prone ? ProneBody() : KneelingUprightBody();
    if (posture == Posture::Prone) {
        spec.chestTurn = Turn(6.0f);
        spec.leftHand = Reach{{0.1f, 0.3f, 0.45f}, {1.0f, 0.5f, 0}};
        spec.rightHand = Reach{{-0.1f, 0.3f, 0.45f}, {-1.0f, 0.5f, 0}};
        spec.look = {0, -1.0f, 0.3f};
        return spec;
    }
    // Folded over his knees.
    spec.pelvis = {0, 0.42f, -0.3f};
    spec.pelvisTurn = Turn(35.0f);
    spec.spineTurn = Turn(30.0f);
    spec.chestTurn = Turn(15.0f);
    spec.leftHand = Reach{{0.12f, 0.75f, 0.45f}, {1.0f, 0, 0}};
    spec.rightHand = Reach{{-0.12f, 0.75f, 0.45f}, {-1.0f, 0, 0}};
    spec.look = {0, -1.0f, 0.2f};
    return spec;
}

PoseSpec ThrowBackSpec(Posture posture, const WeaponHold& hold) {
    PoseSpec spec = RestSpec(posture, hold);
    if (posture == Posture::Prone) {
        spec.chestTurn = Turn(-25.0f, 0, 15.0f);
        spec.rightHand = Reach{{-0.35f, 0.55f, -0.05f}, {-1.0f, 0, 0}};
        spec.leftHand = Reach{{0.25f, 0.1f, 0.45f}, {1.0f, -1.0f, 0}};
        return spec;
    }
    const float height = posture == Posture::Crouching ? 0.4f : 0.0f;
    spec.spineTurn = Turn(-8.0f, -30.0f);
    spec.rightHand = Reach{{-0.35f, 1.75f - height, -0.35f}, {-1.0f, 0, 0}};
    spec.leftHand = Reach{{0.35f, 1.45f - height, 0.4f}, {1.0f, -1.0f, 0}};
    spec.look = {0, 0.25f, 1.0f};
    return spec;
}

PoseSpec ThrowThroughSpec(Posture posture, const WeaponHold& hold) {
    PoseSpec spec = RestSpec(posture, hold);
    if (posture == Posture::Prone) {
        spec.chestTurn = Turn(-25.0f, 0, -10.0f);
        spec.rightHand = Reach{{-0.1f, 0.45f, 0.85f}, {-1.0f, 0, 0}};
        spec.leftHand = Reach{{0.3f, 0.1f, 0.35f}, {1.0f, -1.0f, 0}};
        return spec;
    }
    const float height = posture == Posture::Crouching ? 0.4f : 0.0f;
    spec.spineTurn = Turn(18.0f, 20.0f);
    spec.rightHand = Reach{{0.0f, 1.25f - height, 0.6f}, {-1.0f, 0, 0}};
    spec.leftHand = Reach{{0.3f, 1.0f - height, -0.1f}, {1.0f, -1.0f, 0}};
    spec.look = {0, 0.1f, 1.0f};
    return spec;
}

PoseSpec ClimbSpec(const WeaponHold& hold, bool leftLeading) {
    PoseSpec spec = Holding(StandingBody(), hold.low);
    const float side = leftLeading ? 1.0f : -1.0f;
    spec.pelvis = {0, 1.05f, 0.1f};
    spec.pelvisTurn = Turn(20.0f);
    FootPlace& up = leftLeading ? spec.left : spec.right;
    FootPlace& down = leftLeading ? spec.right : spec.left;
    up.ankle = {{0.12f * side, 0.62f, 0.5f}, kKneeAhead};
    down.ankle = {{-0.12f * side, kAnkleHeight, -0.35f}, kKneeAhead};
    spec.look = {0, -0.2f, 1.0f};
    return spec;
}

PoseSpec BlowSpec(const WeaponHold& hold, bool thrust) {
    PoseSpec spec = Holding(StandingBody(), hold.aim);
    spec.pelvis.y = 0.93f;
    spec.left.ankle.target = {0.14f, kAnkleHeight, 0.45f};
    spec.right.ankle.target = {-0.14f, kAnkleHeight, -0.42f};
    spec.spineTurn = Turn(12.0f);
    if (thrust) {
        spec.weapon->grip = {-0.1f, -0.2f, 0.55f};
        spec.weapon->along = {0, 0.08f, 1.0f};
    } else {
        // The butt swung up at him.
        spec.weapon->grip = {-0.12f, -0.05f, 0.4f};
        spec.weapon->along = {0.1f, 0.85f, -0.5f};
        spec.weapon->top = {0, 0.5f, 0.85f};
    }
    return spec;
}

} // namespace datakit
