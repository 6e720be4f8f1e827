// Shots resolved by fire resolution: 140 riflemen each firing once at one of 140 enemies (direct fire) or at a point
// near him (area fire), from 20 to 300 units, so that hits (wounds and saves) and misses with their scatter mix.
// Goal: at least 100,000 shots a second (items_per_second).
#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/WeaponInstance.h"
#include "combat/FireResolution.h"
#include "combat/WeaponData.h"
#include "engine/core/base/Engine.h"
#include "tests/combat/WeaponTableFixture.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "util/RandomDraws.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int kPerSide = 140;
constexpr std::int32_t kRifle = 2;

struct Skirmish {
    Skirmish() {
        // The sight tests measure with the engine's vector maths.
        enginetest::ResetScriptedDevice();
        engine::EngineSetDevice(enginetest::ScriptedDeviceRecord());
        enginetest::StartEngineOnScriptedDevice();
        weapons.Set(kRifle, {{combat::weapon_col::kClass, 4}, {combat::weapon_col::kRoundsPerShot, 1}});
        for (int kind = 0; kind < 5; ++kind) {
            weapons.Set(kRifle, {{combat::weapon_col::kMaximumRange + kind, 300}});
        }
        for (int k = 0; k < 2 * kPerSide; ++k) {
            auto man = std::make_unique<battle::soldier>();
            man->owns_world_model = 0;
            man->identity.soldier_index = k;
            man->identity.side = k < kPerSide ? 0 : 1;
            man->life_state = battle::kFit;
            man->animation.posture = 2;
            man->facts.ratings = {0, 0, 0, 500, 0, 0, 500, 500};
            battle::soldier_table[static_cast<std::size_t>(k)] = man.get();
            men.push_back(std::move(man));
        }
        for (int k = 0; k < kPerSide; ++k) {
            battle::soldier& shooter = *men[static_cast<std::size_t>(k)];
            battle::soldier& target = *men[static_cast<std::size_t>(k + kPerSide)];
            const float distance = 20.0f + 2.0f * static_cast<float>(k);
            shooter.position = {static_cast<float>(k), 0.0f, 0.0f};
            // Facing his target: no turn comes before the shot.
            shooter.heading = std::numbers::pi_v<float>;
            target.position = {static_cast<float>(k), 0.0f, distance};
            // Some targets take every hit, others save most of them behind their armour.
            target.location_protection = {0, k % 2 == 0 ? 0 : 60, 0};
            instances.push_back(std::make_unique<battle::weapon_instance>());
            battle::weapon_instance& rifle = *instances.back();
            rifle.index = k;
            rifle.weapon_row = kRifle;
            rifle.loaded_rounds = 10;
            battle::weapon_instance_table[static_cast<std::size_t>(k)] = &rifle;
            shooter.weapons[0] = k;
        }
    }
    ~Skirmish() {
        battle::soldier_table.fill(nullptr);
        battle::weapon_instance_table.fill(nullptr);
    }

    // Each shooter engaged anew and each target back on his feet, as an engagement leaves them.
    void Aim(bool atPoint) {
        for (int k = 0; k < kPerSide; ++k) {
            battle::soldier& shooter = *men[static_cast<std::size_t>(k)];
            battle::soldier& target = *men[static_cast<std::size_t>(k + kPerSide)];
            target.life_state = battle::kFit;
            battle::TargetRecord& record = shooter.target;
            record.slot = 0;
            record.kind = 0;
            record.engaged = 1;
            record.penetration = 40;
            record.target_soldier = atPoint ? battle::kNone : target.identity.soldier_index;
            shooter.target_point = target.position;
            shooter.aim_vector = engine::Vector3Sub(target.position, shooter.position);
            const engine::Vector3& v = shooter.aim_vector;
            shooter.aim_distance = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            shooter.burst_length = 1;
        }
    }

    combat_test::WeaponTableFixture weapons{3};
    std::vector<std::unique_ptr<battle::soldier>> men;
    std::vector<std::unique_ptr<battle::weapon_instance>> instances;
};

void Shoot(benchmark::State& state, bool atPoint) {
    Skirmish skirmish;
    std::int64_t shots = 0;
    std::int64_t drawsBefore = QN_Util::CRandDrawCount + QN_Util::CRandDrawCount2;
    for (auto _ : state) {
        state.PauseTiming();
        skirmish.Aim(atPoint);
        state.ResumeTiming();
        for (int k = 0; k < kPerSide; ++k) {
            battle::soldier& shooter = *skirmish.men[static_cast<std::size_t>(k)];
            benchmark::DoNotOptimize(atPoint ? combat::fire_at_area(shooter) : combat::fire_at_target(shooter));
        }
        shots += kPerSide;
    }
    state.SetItemsProcessed(shots);
    // About 1 draw a shot means the engagements ended; a hit or a miss takes 3 to 5.
    state.counters["draws_per_shot"] =
        static_cast<double>(QN_Util::CRandDrawCount + QN_Util::CRandDrawCount2 - drawsBefore) /
        static_cast<double>(shots);
}

void BM_FireAtTarget(benchmark::State& state) {
    Shoot(state, false);
}
BENCHMARK(BM_FireAtTarget);

void BM_FireAtArea(benchmark::State& state) {
    Shoot(state, true);
}
BENCHMARK(BM_FireAtArea);

} // namespace

BENCHMARK_MAIN();
