// tavo-modelkit <data folder>: writes the default data set's models and its engine world with the engine's own
// writers, the soldier on the skeleton the data kit wrote there before.

#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/units/UnitModelKit.h"
#include "tools/modelkit/world/EffectModels.h"
#include "tools/modelkit/world/KitWorld.h"
#include "tools/modelkit/world/WeatherModels.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr const char* kSkeleton = "/models/units/soldier.frl";

} // namespace

// Every model set is built in memory and checked before the first file is written, so a failure to
// make one returns 1 with the data folder untouched; a wrong argument count returns 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavo-modelkit <data folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    // A skeleton that cannot be opened reads as an empty string. UnitModelFiles returns nothing
    // for input shorter than a chunk header, so the run then ends at its count check at the
    // latest.
    std::ifstream skeletonFile(root + kSkeleton, std::ios::binary);
    const std::string skeleton{std::istreambuf_iterator<char>(skeletonFile), std::istreambuf_iterator<char>()};
    std::vector<modelkit::ModelFile> files = modelkit::KitModelFiles(skeleton);
    // Counted before the world is appended, which is checked on its own through files.back().
    const std::size_t models = files.size();
    files.push_back({modelkit::kKitWorldName, modelkit::KitWorldFile()});
    const std::size_t expected = modelkit::kKitModelCount + modelkit::kKitTreeModels.size() * modelkit::kTreeLevels;
    if (models != expected || files.back().bytes.empty()) {
        std::fprintf(stderr, "tavo-modelkit: the engine could not make the models\n");
        return 1;
    }
    const std::vector<modelkit::ModelFile> weather = modelkit::WeatherModelFiles();
    if (weather.empty()) {
        std::fprintf(stderr, "tavo-modelkit: the engine could not make the weather globe\n");
        return 1;
    }
    files.insert(files.end(), weather.begin(), weather.end());
    const std::vector<modelkit::ModelFile> units = modelkit::UnitModelFiles(skeleton);
    // UnitModelFiles skips a model that came out null, so only the count shows a gap: 4 weapons *
    // 2 sides * 10 files + 8 vehicles + 2 fallbacks = 90.
    if (units.size() != modelkit::kUnitModelCount) {
        std::fprintf(stderr, "tavo-modelkit: the engine could not make the unit models\n");
        return 1;
    }
    files.insert(files.end(), units.begin(), units.end());
    const std::vector<modelkit::ModelFile> effects = modelkit::EffectModelFiles();
    if (effects.empty()) {
        std::fprintf(stderr, "tavo-modelkit: the engine could not make the flags and the debris\n");
        return 1;
    }
    files.insert(files.end(), effects.begin(), effects.end());
    for (const modelkit::ModelFile& file : files) {
        const std::filesystem::path path = root + "/" + file.name;
        // The error can be dropped because a folder that is still missing makes the open below
        // fail.
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        // A failed open also leaves the stream in a failed state, so one test covers both; files
        // written earlier in the loop stay.
        if (!out) {
            std::fprintf(stderr, "tavo-modelkit: cannot write %s/%s\n", root.c_str(), file.name.c_str());
            return 1;
        }
    }
    return 0;
}
