#pragma once

#include "tools/datakit/units/PoseBuilder.h"

namespace datakit {

// How each kind of soldier carries and aims his weapon: the rifleman brings his to the shoulder, the machine gunner
// kneels with his at the shoulder or lies behind it on its bipod, the submachine gunner fires from the hip, the
// mortarman kneels at his tube set on the ground before him.

enum class WeaponKind { Rifle, SubmachineGun, MachineGun, Mortar };

struct WeaponHold {
    WeaponShape shape;
    // Upright or kneeling: carried at rest and on the move, and aimed.
    WeaponPlace low;
    WeaponPlace aim;
    // Lying down: held before him, and aimed.
    WeaponPlace proneLow;
    WeaponPlace proneAim;
    // A weapon too heavy to aim upright keeps a kneeling man kneeling to aim it, even when he stands.
    bool kneelsToAim = false;
    // Its rounds are dropped down its tube: he leans over the muzzle to aim and ducks away as it fires.
    bool dropsRounds = false;
};

const WeaponHold& HoldOf(WeaponKind kind);

} // namespace datakit
