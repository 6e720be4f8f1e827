/*
 * Prepares shooters, targets and recorders so that a shot can be tested draw by draw. A test
 * places a target and a marksman, links them with Aim, seeds the generator and fires; the draws
 * land in the log and the muzzle effects in a list of strings. Aim comes after both men are
 * placed, since it copies their positions.
 */
#include "tests/combat/FireFixture.h"

#include "battle/records/BattleTables.h"
#include "battle/records/WeaponInstance.h"
#include "combat/Shots.h"
#include "platform/crt/CrtRandom.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

namespace combat::test {

void RecordingEffects::add_tracer(const engine::Vector3& /*from*/, const engine::Vector3& /*to*/, float /*length*/,
                                  std::int32_t /*weaponClass*/, std::int32_t /*weaponInstance*/) {
    calls.emplace_back("tracer");
}

void RecordingEffects::add_mount_flash(std::int32_t /*teamRecord*/, std::int32_t /*position*/, std::int32_t flashType,
                                       float /*scale*/) {
    calls.push_back("flash " + std::to_string(flashType));
}

void RecordingEffects::add_main_gun_flash(std::int32_t /*teamRecord*/, std::int32_t /*flashFrame*/,
                                          std::int32_t flashType, float /*scale*/) {
    calls.push_back("main flash " + std::to_string(flashType));
}

void RecordingEffects::play_sound_at(std::int32_t sound, const engine::Vector3& /*position*/, bool farCarrying) {
    calls.push_back("sound " + std::to_string(sound) + (farCarrying ? " far" : ""));
}

FireTest::FireTest() {
    Gun(0, {.weaponClass = 1, .range = 10, .closeUse = 3});
    Gun(1, {.weaponClass = 11, .fireMode = 3, .range = 30});
    Gun(kRifle, {.weaponClass = 4, .range = static_cast<std::int32_t>(kReach)});
}

FireTest::~FireTest() {
    // The destructor's body runs before the members go, so the log and the effects recorder still
    // exist while the shots are freed.
    free_shots();
}

battle::soldier& FireTest::Marksman(float x, float z) {
    battle::soldier& man = Man(0, x, z);
    man.facts.ratings[3] = 500;
    man.facts.ratings[7] = 500;
    Give(man, 0, kRifle, 0, 5);
    battle::weapon_instance_at(man.weapons[0])->loaded_rounds = 10;
    return man;
}

battle::soldier& FireTest::Target(float x, float z) {
    battle::soldier& man = Man(1, x, z);
    man.animation.posture = 1;
    return man;
}

// Copies the target's place as it is now; a target moved later needs another call. The target's
// engaged_by is left alone, so a test that checks that count sets it itself.
void FireTest::Aim(battle::soldier& shooter, const battle::soldier& target) {
    battle::TargetRecord& record = shooter.target;
    record.slot = 0;
    record.kind = 0;
    record.weapon_class = 4;
    record.indirect = 0;
    record.target_soldier = target.identity.soldier_index;
    record.target_side = target.identity.side;
    record.engaged = 1;
    shooter.target_point = target.position;
    shooter.aim_vector = engine::Vector3Sub(target.position, shooter.position);
    shooter.aim_distance = engine::Vector3Length(shooter.aim_vector);
    shooter.burst_length = 1;
}

void FireTest::SeedForNextDraw(std::int32_t value) {
    for (std::uint32_t seed = 0; seed < 1000000; ++seed) {
        QN_Util::SeedCRand(seed);
        if (platform::crt::rand() % 1000 == value) {
            // Trying the seed used up its first draw; seeding again gives that draw back to the
            // code under test. The value must lie in 0 to 999, or no seed can match.
            QN_Util::SeedCRand(seed);
            return;
        }
    }
    ADD_FAILURE() << "no seed gives " << value;
}

std::vector<DrawTally> FireTest::Tallies() const {
    std::vector<DrawTally> tallies;
    for (const CombatDraw& draw : log_.draws) {
        tallies.push_back(draw.tally);
    }
    return tallies;
}

} // namespace combat::test
