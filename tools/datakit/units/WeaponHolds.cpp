#include "tools/datakit/units/WeaponHolds.h"

namespace datakit {
namespace {

// Grips are measured from the chest bone (upright it stands 1.4 above the ground, the right shoulder 0.2 to its
// right and 0.15 above); the tube on the ground from the model's origin.
WeaponHold RifleHold() {
    WeaponHold hold;
    hold.shape = {SoldierBone::Rifle, 0.6f};
    // At the ready across the body, the muzzle up and to his left.
    hold.low = {
        .grip = {-0.14f, -0.28f, 0.26f}, .along = {0.35f, 0.55f, 1.0f}, .top = {0, 1.0f, -0.5f}, .support = 0.24f};
    // The butt in the right shoulder, the barrel level ahead.
    hold.aim = {.grip = {-0.12f, 0.08f, 0.4f},
                .along = {0, 0, 1.0f},
                .top = {0, 1.0f, 0},
                .support = 0.16f,
                .rightElbow = {-1.0f, -0.4f, 0},
                .leftElbow = {0.2f, -1.0f, 0}};
    hold.proneLow = {.grip = {-0.12f, -0.08f, 0.42f},
                     .along = {0.3f, 0.05f, 1.0f},
                     .top = {0, 1.0f, 0},
                     .support = 0.22f,
                     .rightElbow = {-1.0f, -1.0f, 0},
                     .leftElbow = {1.0f, -1.0f, 0}};
    hold.proneAim = {.grip = {-0.1f, 0.04f, 0.5f},
                     .along = {0, 0.03f, 1.0f},
                     .top = {0, 1.0f, 0},
                     .support = 0.2f,
                     .rightElbow = {-0.3f, -1.0f, 0},
                     .leftElbow = {0.3f, -1.0f, 0}};
    return hold;
}

WeaponHold SubmachineGunHold() {
    WeaponHold hold;
    hold.shape = {SoldierBone::HeavyWeapon, 0.42f};
    hold.low = {
        .grip = {-0.12f, -0.38f, 0.28f}, .along = {0.25f, 0.3f, 1.0f}, .top = {0, 1.0f, -0.3f}, .support = 0.18f};
    // At the hip, the muzzle ahead and a little down.
    hold.aim = {.grip = {-0.1f, -0.36f, 0.32f},
                .along = {0.05f, -0.05f, 1.0f},
                .top = {0, 1.0f, 0},
                .support = 0.2f,
                .rightElbow = {-1.0f, -0.6f, 0},
                .leftElbow = {0.5f, -1.0f, 0}};
    hold.proneLow = {.grip = {-0.1f, -0.08f, 0.42f},
                     .along = {0.3f, 0.05f, 1.0f},
                     .top = {0, 1.0f, 0},
                     .support = 0.18f,
                     .rightElbow = {-1.0f, -1.0f, 0},
                     .leftElbow = {1.0f, -1.0f, 0}};
    hold.proneAim = {.grip = {-0.08f, 0.02f, 0.46f},
                     .along = {0, 0.03f, 1.0f},
                     .top = {0, 1.0f, 0},
                     .support = 0.18f,
                     .rightElbow = {-0.3f, -1.0f, 0},
                     .leftElbow = {0.3f, -1.0f, 0}};
    return hold;
}

WeaponHold MachineGunHold() {
    WeaponHold hold = RifleHold();
    hold.shape = {SoldierBone::Rifle, 0.75f};
    // Heavier: carried low at the hip, the barrel ahead.
    hold.low = {.grip = {-0.14f, -0.4f, 0.22f}, .along = {0.15f, 0.2f, 1.0f}, .top = {0, 1.0f, -0.2f}, .support = 0.2f};
    // Lying behind it on its bipod, the barrel on the ground ahead.
    hold.proneAim = {.grip = {-0.08f, 0.0f, 0.5f},
                     .along = {0, 0.0f, 1.0f},
                     .top = {0, 1.0f, 0},
                     .support = 0.12f,
                     .rightElbow = {-0.3f, -1.0f, 0},
                     .leftElbow = {0.3f, -1.0f, 0}};
    hold.kneelsToAim = true;
    return hold;
}

WeaponHold MortarHold() {
    WeaponHold hold;
    hold.shape = {SoldierBone::HeavyWeapon, 0.7f};
    // Over the right shoulder, the base plate behind him and the muzzle up ahead, his hands on the tube before the
    // shoulder.
    hold.low = {.grip = {-0.22f, 0.02f, -0.3f},
                .along = {0.02f, 0.45f, 1.0f},
                .top = {1.0f, 0, 0},
                .support = 0.6f,
                .rightElbow = {-1.0f, -1.0f, 0},
                .leftElbow = {0.5f, -1.0f, 0.5f},
                .rightAt = 0.45f};
    hold.proneLow = {.grip = {-0.25f, 0.0f, 0.2f}, .along = {0, 0.1f, 1.0f}, .top = {1.0f, 0, 0}, .support = 0.3f};
    // The tube on its base plate before him, leaning away, measured from his origin; his hands on its muzzle.
    hold.aim = {.grip = {0, 0.02f, 0.62f},
                .along = {0, 0.85f, 0.5f},
                .top = {0, -0.5f, 0.85f},
                .support = 0.62f,
                .fromChest = false,
                .rightElbow = {-1.0f, -0.5f, 0},
                .leftElbow = {1.0f, -0.5f, 0},
                .rightAt = 0.5f};
    hold.proneAim = {.grip = {0.1f, 0.02f, 0.95f},
                     .along = {0, 0.85f, 0.5f},
                     .top = {0, -0.5f, 0.85f},
                     .support = 0.6f,
                     .fromChest = false,
                     .rightElbow = {-1.0f, -0.5f, 0},
                     .leftElbow = {1.0f, -0.5f, 0},
                     .rightAt = 0.45f};
    hold.kneelsToAim = true;
    hold.dropsRounds = true;
    return hold;
}

} // namespace

const WeaponHold& HoldOf(WeaponKind kind) {
    static const WeaponHold rifle = RifleHold();
    static const WeaponHold submachineGun = SubmachineGunHold();
    static const WeaponHold machineGun = MachineGunHold();
    static const WeaponHold mortar = MortarHold();
    switch (kind) {
        case WeaponKind::SubmachineGun:
            return submachineGun;
        case WeaponKind::MachineGun:
            return machineGun;
        case WeaponKind::Mortar:
            return mortar;
        default:
            return rifle;
    }
}

} // namespace datakit
