#include "tools/datakit/units/WeaponHolds.h"

namespace datakit {
namespace {

// Grips are measured from the chest bone (upright it stands 1.4 above the ground, the right shoulder 0.2 to its
// right and 0.15 above); the tube on the ground from the model's origin.
WeaponHold RifleHold() {
    WeaponHold hold;
    hold.shape = {SoldierBone::Rifle, 0.6f};
    // At the ready across the body, the muzzle up and to his left.
    hold.low = {{-0.14f, -0.28f, 0.26f}, {0.35f, 0.55f, 1.0f}, {0, 1.0f, -0.5f}, 0.24f};
    // The butt in the right shoulder, the barrel level ahead.
    hold.aim = {{-0.12f, 0.08f, 0.4f}, {0, 0, 1.0f}, {0, 1.0f, 0}, 0.16f, true, {-1.0f, -0.4f, 0}, {0.2f, -1.0f, 0}};
    hold.proneLow = {{-0.12f, -0.08f, 0.42f}, {0.3f, 0.05f, 1.0f}, {0, 1.0f, 0}, 0.22f, true,
                     {-1.0f, -1.0f, 0},       {1.0f, -1.0f, 0}};
    hold.proneAim = {{-0.1f, 0.04f, 0.5f}, {0, 0.03f, 1.0f}, {0, 1.0f, 0}, 0.2f, true,
                     {-0.3f, -1.0f, 0},    {0.3f, -1.0f, 0}};
    return hold;
}

WeaponHold SubmachineGunHold() {
    WeaponHold hold;
    hold.shape = {SoldierBone::HeavyWeapon, 0.42f};
    hold.low = {{-0.12f, -0.38f, 0.28f}, {0.25f, 0.3f, 1.0f}, {0, 1.0f, -0.3f}, 0.18f};
    // At the hip, the muzzle ahead and a little down.
    hold.aim = {{-0.1f, -0.36f, 0.32f}, {0.05f, -0.05f, 1.0f}, {0, 1.0f, 0}, 0.2f, true,
                {-1.0f, -0.6f, 0},      {0.5f, -1.0f, 0}};
    hold.proneLow = {{-0.1f, -0.08f, 0.42f}, {0.3f, 0.05f, 1.0f}, {0, 1.0f, 0}, 0.18f, true,
                     {-1.0f, -1.0f, 0},      {1.0f, -1.0f, 0}};
    hold.proneAim = {{-0.08f, 0.02f, 0.46f}, {0, 0.03f, 1.0f}, {0, 1.0f, 0}, 0.18f, true,
                     {-0.3f, -1.0f, 0},      {0.3f, -1.0f, 0}};
    return hold;
}

WeaponHold MachineGunHold() {
    WeaponHold hold = RifleHold();
    hold.shape = {SoldierBone::Rifle, 0.75f};
    // Heavier: carried low at the hip, the barrel ahead.
    hold.low = {{-0.14f, -0.4f, 0.22f}, {0.15f, 0.2f, 1.0f}, {0, 1.0f, -0.2f}, 0.2f};
    // Lying behind it on its bipod, the barrel on the ground ahead.
    hold.proneAim = {{-0.08f, 0.0f, 0.5f}, {0, 0.0f, 1.0f}, {0, 1.0f, 0}, 0.12f, true,
                     {-0.3f, -1.0f, 0},    {0.3f, -1.0f, 0}};
    hold.kneelsToAim = true;
    return hold;
}

WeaponHold MortarHold() {
    WeaponHold hold;
    hold.shape = {SoldierBone::HeavyWeapon, 0.7f};
    // Over the right shoulder, the base plate behind him and the muzzle up ahead, his hands on the tube before the
    // shoulder.
    hold.low = {{-0.22f, 0.02f, -0.3f}, {0.02f, 0.45f, 1.0f}, {1.0f, 0, 0}, 0.6f, true,
                {-1.0f, -1.0f, 0},      {0.5f, -1.0f, 0.5f},  0.45f};
    hold.proneLow = {{-0.25f, 0.0f, 0.2f}, {0, 0.1f, 1.0f}, {1.0f, 0, 0}, 0.3f};
    // The tube on its base plate before him, leaning away; his hands on its muzzle.
    hold.aim = {{0, 0.02f, 0.62f},
                {0, 0.85f, 0.5f},
                {0, -0.5f, 0.85f},
                0.62f,
                false,
                {-1.0f, -0.5f, 0},
                {1.0f, -0.5f, 0},
                0.5f};
    hold.proneAim = {{0.1f, 0.02f, 0.95f},
                     {0, 0.85f, 0.5f},
                     {0, -0.5f, 0.85f},
                     0.6f,
                     false,
                     {-1.0f, -0.5f, 0},
                     {1.0f, -0.5f, 0},
                     0.45f};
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
