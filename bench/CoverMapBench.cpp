// The cover-map build of Hill 108's 144 x 144 battle grid, from the data set's own world and element table: on one
// core (goal: at most 10 s) and on all cores (goal: at most 2 s on eight). Both give the same bytes; the run stops
// with an error when they do not.
#include "gamedata/ElementTable.h"
#include "platform/fs/FileSystem.h"
#include "tools/coverkit/WorldGround.h"
#include "tools/datakit/DefaultDataSet.h"
#include "tools/modelkit/ModelEngine.h"
#include "world/cover/CoverMap.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The data set in a folder of its own, the engine and Hill 108's ground, for the whole run.
struct Hill108 {
    Hill108() {
        std::string error;
        if (!datakit::WriteDefaultDataSet(folder.string(), error) || !platform::fs::SetCurrentFolder(folder.string()) ||
            !engine.Started() || !RV_GameSystem::LoadElementDatabase("3d_elements.txt") ||
            !ground.Load("models\\world\\hill 108.wld", error)) {
            message = "cannot load Hill 108: " + error;
        }
    }
    ~Hill108() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavo-cover-bench-" + std::to_string(getpid()));
    const modelkit::ModelEngine engine;
    coverkit::WorldGround ground;
    std::string message;
    // Each thread count's digest.
    std::map<unsigned, std::uint64_t> digests;
};

Hill108& Battle() {
    static Hill108 battle;
    return battle;
}

void BM_CoverMapBuild(benchmark::State& state) {
    Hill108& battle = Battle();
    if (!battle.message.empty()) {
        state.SkipWithError(battle.message.c_str());
        return;
    }
    const auto threads = static_cast<unsigned>(state.range(0));
    CoverMap cover;
    cover.Allocate(battle.ground.Grid(), battle.ground.Heights());
    for (auto _ : state) {
        cover.Build(threads);
    }
    battle.digests[threads] = cover.Digest();
    if (battle.digests.begin()->second != cover.Digest()) {
        state.SkipWithError("the threads built other bytes than one core");
    }
    state.counters["threads"] = threads == 0 ? std::thread::hardware_concurrency() : threads;
}
BENCHMARK(BM_CoverMapBuild)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
