// Shots landing: one battle step in which 20 blast shots (radius 10) land among 280 soldiers spread over a
// 250-unit field, each blast testing every soldier slot and hurting those inside. Goal: at least 100,000 shots a
// second (shots_per_second of BM_LandTwentyShots).
#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "combat/CombatGrids.h"
#include "combat/Shots.h"
#include "combat/WeaponData.h"
#include "engine/core/base/Engine.h"
#include "gamedata/TypeTables.h"
#include "tests/combat/GridFixture.h"
#include "tests/engine/core/support/ScriptedDevice.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Even and odd indices alternate sides, so these make 140 men on each side.
constexpr int kSoldiers = 280;
constexpr int kShots = 20;
// The only weapon row this benchmark fills. The table's count is set to one more, 6, so that row 5
// falls inside it.
constexpr std::int32_t kShellRow = 5;

// Must outlive the benchmark loop: the global soldier table holds plain pointers to the men owned
// here.
struct Field {
    Field() : map(combat::test::OpenMap(100)) {
        enginetest::ResetScriptedDevice();
        engine::EngineSetDevice(enginetest::ScriptedDeviceRecord());
        enginetest::StartEngineOnScriptedDevice();
        grids.cells.elements = &combat::test::FixtureElements();
        std::string message;
        grids.SetUp(map.terrain, nullptr, message);
        combat::battleGrids.Install(grids);

        auto& weapons = RV_GameSystem::Weapon_data_base;
        weapons.count = kShellRow + 1;
        auto& shell = weapons.records[kShellRow];
        shell[combat::weapon_col::kClass] = 9;
        shell[combat::weapon_col::kExplosionSize] = 4;
        shell[combat::weapon_col::kBlastRadius] = 10;
        // Each band's damage lies kAmmunitionKinds columns after the last one, and only the first
        // column of each band is filled: 40 for band 0, 80 for band 1 and so on.
        for (int band = 0; band < combat::weapon_col::kBlastBands; ++band) {
            shell[static_cast<std::size_t>(combat::weapon_col::kBlastDamage + battle::kAmmunitionKinds * band)] =
                40 * (band + 1);
        }

        // The fixed seed gives each run the same field, so times can be compared. Targets are
        // drawn after the men from the same generator, so changing kSoldiers moves the targets
        // too.
        std::mt19937 generator(39);
        std::uniform_real_distribution<float> across(5.0f, 245.0f);
        for (int k = 0; k < kSoldiers; ++k) {
            auto man = std::make_unique<battle::soldier>();
            man->identity.soldier_index = k;
            man->identity.side = k % 2;
            man->position = {across(generator), 5.0f, across(generator)};
            man->location_protection = {60, 40, 20};
            man->protection = 20;
            // The pointer is taken before the move empties man. It stays valid as men grows,
            // because only the unique_ptr moves, not the soldier.
            battle::soldier_table[static_cast<std::size_t>(k)] = man.get();
            men.push_back(std::move(man));
        }
        for (int s = 0; s < kShots; ++s) {
            targets.push_back({across(generator), 5.0f, across(generator)});
        }
    }

    combat::test::GridFixture map;
    combat::CombatGrids grids;
    std::vector<std::unique_ptr<battle::soldier>> men;
    std::vector<engine::Vector3> targets;
};

void BM_LandTwentyShots(benchmark::State& state) {
    // Built on the first call only: the library may call this function several times while it
    // looks for an iteration count.
    static Field field;
    std::int64_t shots = 0;
    for (auto _ : state) {
        // Everyone back on his feet, and the shots already at the end of their flight.
        for (const auto& man : field.men) {
            // Undoes deaths from the step before, so later iterations do not land shots among ever
            // fewer living men. The reset is part of the measured time.
            man->life_state = 1;
        }
        for (const engine::Vector3& target : field.targets) {
            combat::create_shot(kShellRow, target, target, 1, false, battle::kNone);
        }
        combat::update_shots(35);
        shots += kShots;
    }
    // kIsRate divides the total by the elapsed seconds: 1,000 iterations in 0.2 s are 20,000
    // shots, or 100,000 a second.
    state.counters["shots_per_second"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LandTwentyShots)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
