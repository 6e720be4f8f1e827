#pragma once

#include "tools/datakit/units/WeaponHolds.h"

namespace datakit {

// The soldier's key poses, from which his animations are blended: his rest and his aim in each posture, and the
// poses of his falls, wounds, surrender, cowering, throws and climbs. Each is a description (KeyPose) that the
// clips vary a little before they make it a pose.

enum class Posture { Prone, Crouching, Standing };

// At rest, his weapon carried (or, prone, held before him).
KeyPose RestPose(Posture posture, const WeaponHold& hold);
// His weapon aimed ahead.
KeyPose AimPose(Posture posture, const WeaponHold& hold);

// How a fall ends, each on the ground: on his back, head behind him; on his side across his heading; face down;
// rolled onto his side along his heading (from lying down).
enum class Fallen { OnBack, OnSide, FaceDown, RolledOver };
KeyPose FallenPose(Fallen fallen);
// Half-way down: knees buckled, the body going over.
KeyPose FallingPose(Posture from, Fallen fallen);

// Hit: doubled over his wound, clutching it with his left hand, turned by `twist` degrees.
KeyPose WoundedPose(Posture posture, const WeaponHold& hold, float twist);
// Out of the fight: on his knees (or face down) with his hands on his helmet.
KeyPose SurrenderPose(Posture posture);
// Curled low under fire, his arms over his head.
KeyPose CowerPose(Posture posture);
// A throw: the arm drawn back, and the arm thrown through.
KeyPose ThrowBackPose(Posture posture, const WeaponHold& hold);
KeyPose ThrowThroughPose(Posture posture, const WeaponHold& hold);
// Over a wall: one knee raised high on it, the body leaning over.
KeyPose ClimbPose(const WeaponHold& hold, bool leftLeading);
// A blow with the weapon's butt or a thrust with it.
KeyPose BlowPose(const WeaponHold& hold, bool thrust);

} // namespace datakit
