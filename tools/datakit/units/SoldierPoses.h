#pragma once

#include "tools/datakit/units/WeaponHolds.h"

namespace datakit {

// The soldier's key poses, from which his animations are blended: his rest and his aim in each posture, and the
// poses of his falls, wounds, surrender, cowering, throws and climbs. Each is a description (PoseSpec) that the
// clips vary a little before they make it a pose.

enum class Posture { Prone, Crouching, Standing };

// At rest, his weapon carried (or, prone, held before him).
PoseSpec RestSpec(Posture posture, const WeaponHold& hold);
// His weapon aimed ahead.
PoseSpec AimSpec(Posture posture, const WeaponHold& hold);

// How a fall ends, each on the ground: on his back, head behind him; on his side across his heading; face down;
// rolled onto his side along his heading (from lying down).
enum class Fallen { OnBack, OnSide, FaceDown, RolledOver };
PoseSpec FallenSpec(Fallen fallen);
// Half-way down: knees buckled, the body going over.
PoseSpec FallingSpec(Posture from, Fallen fallen);

// Hit: doubled over his wound, clutching it with his left hand, turned by `twist` degrees.
PoseSpec WoundedSpec(Posture posture, const WeaponHold& hold, float twist);
// Out of the fight: on his knees (or face down) with his hands on his helmet.
PoseSpec SurrenderSpec(Posture posture);
// Curled low under fire, his arms over his head.
PoseSpec CowerSpec(Posture posture);
// A throw: the arm drawn back, and the arm thrown through.
PoseSpec ThrowBackSpec(Posture posture, const WeaponHold& hold);
PoseSpec ThrowThroughSpec(Posture posture, const WeaponHold& hold);
// Over a wall: one knee raised high on it, the body leaning over.
PoseSpec ClimbSpec(const WeaponHold& hold, bool leftLeading);
// A blow with the weapon's butt or a thrust with it.
PoseSpec BlowSpec(const WeaponHold& hold, bool thrust);

} // namespace datakit
