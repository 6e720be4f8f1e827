// What a join pays to hash every file of the default data set that feeds the simulation: it lists the folders and
// reads every model, animation and world once per join.
#include "net/SimulationFileSet.h"
#include "platform/fs/FileSystem.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SimulationFileSetHash(benchmark::State& state) {
    if (!platform::fs::SetCurrentFolder(TAVO_DATA_DIR)) {
        state.SkipWithError("no data set");
        return;
    }
    const std::size_t files = QN_Util::ListSimulationFiles(QN_Net::SimulationFileKinds()).size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QN_Net::SimulationFileSetHash());
    }
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_SimulationFileSetHash)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
