#pragma once

#include "tools/datakit/units/PoseBuilder.h"

namespace datakit {

// How each kind of soldier carries and aims his weapon: the rifleman and the machine gunner bring theirs to the
// shoulder, the submachine gunner fires from the hip, the mortarman sets his tube on the ground before him.

enum class WeaponKind { Rifle, SubmachineGun, MachineGun, Mortar };

struct WeaponHold {
    WeaponShape shape;
    // Upright or kneeling: carried at rest and on the move, and aimed.
    WeaponPlace low;
    WeaponPlace aim;
    // Lying down: held before him, and aimed.
    WeaponPlace proneLow;
    WeaponPlace proneAim;
    // A weapon aimed from the ground before him keeps a kneeling man kneeling to aim it, even when he stands.
    bool kneelsToAim = false;
};

const WeaponHold& HoldOf(WeaponKind kind);

} // namespace datakit
