/*
 * Shows combat's shots, support fire's signals and the tracers' dirt through the world's effect
 * controllers, the sound system and the scenario's messages. Each call looks up its controller
 * afresh and does nothing if there is none. Effects with settings that the adding call does not
 * take are added first and then completed through the record that comes back.
 */
#include "program/WorldFireEffects.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "shell/audio/SoundSystem.h"
#include "world/Environment.h"
#include "world/effects/DirtKickupController.h"
#include "world/effects/GrenadeExplosionController.h"
#include "world/effects/MuzzleFlashController.h"
#include "world/effects/ProjectileController.h"
#include "world/effects/SmokeController.h"
#include "world/effects/TracerController.h"

namespace {

constexpr std::uint8_t kScorched = 1;
// 50 and 80 degrees a second.
constexpr float kGrenadeSpinX = 0.87266463f;
// Both rates are in radians: 80 * pi / 180 is about 1.396.
constexpr float kGrenadeSpinY = 1.39626348f;
constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr bool kOneShot = true;
constexpr bool kKicksDirt = true;

// Combat's flash scale is the slot's repeat period; a refused flash (-1) is simply not shown.
void show_flash(MuzzleFlashController& flashes, std::int32_t slot, float repeatPeriod) {
    // The test has to come before the lookup, since a refused flash has no slot to write to.
    if (slot >= 0) {
        MuzzleFlash& flash = flashes.Slot(slot);
        flash.repeatPeriod = repeatPeriod;
        flash.visible = true;
    }
}

} // namespace

void WorldFireEffects::add_tracer(const engine::Vector3& from, const engine::Vector3& to, float length,
                                  std::int32_t weaponClass, std::int32_t weaponInstance) {
    if (TracerControllerClass* tracers = TheEnvironment.tracers) {
        // Every tracer added from here is marked as kicking up dirt.
        tracers->AddTracer(from, to, length, weaponClass, weaponInstance, kKicksDirt);
    }
}

void WorldFireEffects::add_mount_flash(std::int32_t teamRecord, std::int32_t position, std::int32_t flashType,
                                       float scale) {
    MuzzleFlashController* flashes = TheEnvironment.muzzleFlashes;
    battle::team_record* record = battle::team_record_at(teamRecord);
    // The position is checked before it becomes an unsigned index, where a negative one would turn
    // into a huge number. Valid positions run from 0 to kTurnedMounts - 1.
    if (flashes == nullptr || record == nullptr || position < 0 || position >= battle::team_record::kTurnedMounts) {
        return;
    }
    battle::VehicleMount& mount = record->mounts[static_cast<std::size_t>(position)];
    // The flash sits on the muzzle's own frame where the mount has one, otherwise on the frame of
    // the mount itself.
    engine::EngineFrame* frame = mount.muzzle != nullptr ? mount.muzzle : mount.frame;
    // The flash is added first; the slot number it returns, which may be -1, then goes to
    // show_flash together with the scale.
    show_flash(*flashes, flashes->AddFlashOnObject(frame, &mount, kOneShot, flashType), scale);
}

void WorldFireEffects::add_main_gun_flash(std::int32_t teamRecord, std::int32_t flashFrame, std::int32_t flashType,
                                          float scale) {
    MuzzleFlashController* flashes = TheEnvironment.muzzleFlashes;
    const battle::team_record* record = battle::team_record_at(teamRecord);
    if (flashes == nullptr || record == nullptr) {
        return;
    }
    // The first turret mount stands for the main gun when the record has a turret, the first hull
    // mount when it has none. A turretless vehicle therefore flashes at its hull gun.
    const battle::VehicleMount& main = record->turret_present != 0 ? record->turret_mounts[0] : record->hull_mounts[0];
    show_flash(*flashes, flashes->AddFlash(main.frame, static_cast<float>(flashFrame), flashType, kOneShot), scale);
}

void WorldFireEffects::add_explosion(std::int32_t weaponRow, const engine::Vector3& point, float size,
                                     std::int32_t type, float heading) {
    if (GrenadeExplosionController* explosions = TheEnvironment.grenadeExplosions) {
        // The caller chooses place, size, type and heading; the scorch value and the frame
        // duration are the same for every explosion added here.
        explosions->Add(weaponRow, point.x, point.y, point.z, size, type, heading, kScorched,
                        GrenadeExplosion::kDefaultFrameDuration);
    }
}

void WorldFireEffects::add_smoke(std::int32_t count, const engine::Vector3& point, float lifetime,
                                 std::int32_t emissions, float startSize, float endSize, std::int32_t set) {
    if (SmokeController* smoke = TheEnvironment.smoke) {
        smoke->AddSmoke(count, point.x, point.y, point.z, lifetime, emissions, startSize, endSize, set);
    }
}

void WorldFireEffects::launch_grenade(std::int32_t side, const engine::Vector3& from, const engine::Vector3& to,
                                      float arcHeight) {
    if (ProjectileController* projectiles = TheEnvironment.projectiles) {
        // The controller takes the arc height before the two points, unlike this method, which
        // takes it last.
        Projectile& grenade = projectiles->Launch(side, arcHeight, from.x, from.y, from.z, to.x, to.y, to.z);
        // Launch takes no spin, so the rates are written into the projectile it returns. They are
        // the same for every grenade.
        grenade.spinRate[0] = kGrenadeSpinX;
        grenade.spinRate[1] = kGrenadeSpinY;
    }
}

void WorldSupportFireSignals::add_marker_smoke(const battle::MarkerSmoke& smoke) {
    if (SmokeController* controller = TheEnvironment.smoke) {
        // Support fire gives the lifetime in milliseconds and the smoke controller takes seconds:
        // 2500 becomes 2.5, with the fraction kept by the division in floating point. Combat's
        // add_smoke passes its lifetime on unconverted.
        controller->AddSmoke(smoke.count, smoke.point.x, smoke.point.y, smoke.point.z,
                             static_cast<float>(smoke.lifetime_ms) / kMillisecondsPerSecond, smoke.emissions,
                             smoke.start_size, smoke.end_size, smoke.sprite_set);
    }
}

void WorldSupportFireSignals::play_sound(std::int32_t sound, const engine::Vector3& point) {
    if (shell::SoundSystem* sounds = shell::TheSoundSystem.Get()) {
        // A sound asked for while no sound system is installed is dropped, not kept for later.
        sounds->PlaySoundAt(sound, point, false, false, 0);
    }
}

void WorldSupportFireSignals::post_side_event(std::int32_t type, battle::Side side) {
    // Without a scenario there is no message queue, and the warning is lost.
    if (battle::scenario_instance != nullptr) {
        battle::scenario_instance->messages.PostSideEvent(type, side);
    }
}

std::int32_t WorldTracerLinks::CartridgesPerShot(std::int32_t weaponInstance) const {
    const battle::weapon_instance* weapon = battle::weapon_instance_at(weaponInstance);
    // Two cases end here: there is no such weapon instance, or its row is not valid in the table.
    // The null test must come first, because the second test reads the instance.
    if (weapon == nullptr || !battle::valid_weapon_row(weapon->weapon_row)) {
        // A weapon the table does not know fires one cartridge a shot.
        return 1;
    }
    // The count is read from the table row of the weapon, so instances that share a row fire the
    // same number of cartridges a shot.
    return battle::weapon_value(weapon->weapon_row, battle::weapon_column::kRoundsPerShot);
}

void WorldTracerLinks::KickDirt(const DirtKick& kick) {
    DirtKickupController* dirt = TheEnvironment.dirtKickups;
    if (dirt == nullptr) {
        return;
    }
    // Add returns the number of the new kick-up, and Record turns it into the entry itself, which
    // the lines below complete.
    DirtKickup& kickup = dirt->Record(
        dirt->Add(kick.ground.x, kick.ground.y, kick.ground.z, kick.scale, kick.sequenceSet, kick.frameDuration));
    // The trail values are not among Add's arguments. Only the x part of the offset is written;
    // its other parts stay as Add left them.
    kickup.trailInterval = kick.trailInterval;
    kickup.trailOffset.x = kick.trailOffsetX;
    kickup.trailCount = kick.trailCount;
}
