// How much a case-insensitive lookup costs once the folders are cached: every data file the game opens
// pays it.
#include "platform/fs/FileSystem.h"
#include "platform/fs/PathResolver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void BM_ResolveCachedPath(benchmark::State& state) {
    char pattern[] = "/tmp/tavo-bench-XXXXXX";
    const std::string root = mkdtemp(pattern);
    std::filesystem::create_directories(root + "/data/base");
    for (int i = 0; i < 200; ++i) {
        std::FILE* file = std::fopen((root + "/data/base/unit" + std::to_string(i) + ".txt").c_str(), "wb");
        std::fclose(file);
    }
    const std::string name = root + "/Data/Base/UNIT117.TXT";
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::fs::ResolvePath(name, platform::fs::Origin::Program));
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ResolveCachedPath);

} // namespace

BENCHMARK_MAIN();
