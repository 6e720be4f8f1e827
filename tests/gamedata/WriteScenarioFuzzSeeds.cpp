// write-scenario-fuzz-seeds <scenario file folder> <saved campaign folder>: the starting inputs of the two
// scenario fuzz targets: the default data set's battles, operations and campaign behind the byte that chooses
// their kind, and saved games of campaigns made from each kind of file, written by the game's own object stream.
#include "gamedata/Campaign.h"
#include "gamedata/GameTables.h"
#include "platform/fs/FileSystem.h"
#include "tools/datakit/DefaultDataSet.h"
#include "tools/datakit/formats/DataSetWriter.h"
#include "tools/datakit/scenarios/ScenarioFiles.h"
#include "util/ObjectStream.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The kind byte of a data set file in the scenario file target: 0 battle, 1 operation, 2 campaign.
int KindOf(const std::string& name) {
    return name.starts_with("game/battles/") ? 0 : name.starts_with("game/operations/") ? 1 : 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <scenario file folder> <saved campaign folder>\n", argv[0]);
        return 2;
    }
    // The saved games are made inside a data set of their own, so the seed folders are named from where we start.
    const datakit::DataSetWriter files(std::filesystem::absolute(argv[1]).string());
    const datakit::DataSetWriter saves(std::filesystem::absolute(argv[2]).string());
    bool written = true;
    int index = 0;
    for (const datakit::ScenarioFileSample& file : datakit::SampleScenarioFiles()) {
        if (file.name.starts_with("game/")) {
            written = files.WriteFile("seed-" + std::to_string(index++),
                                      std::string(1, static_cast<char>(KindOf(file.name))) + file.bytes) &&
                      written;
        }
    }
    std::string data = (std::filesystem::temp_directory_path() / "tavo-scenario-seeds-XXXXXX").string();
    std::string error = "cannot make " + data;
    if (mkdtemp(data.data()) == nullptr) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!datakit::WriteDefaultDataSet(data, error) || !platform::fs::SetCurrentFolder(data)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    RV_GameSystem::LoadDatabases();
    const struct {
        std::int32_t gameType;
        const char* path;
        int advances;
    } games[] = {{0, "game\\battles\\Hill 108 Small.btl", 0},
                 {1, "game\\operations\\Advance.op", 1},
                 {2, "game\\campaigns\\Normandy.cpn", 3}};
    for (const auto& game : games) {
        QN_Util::RefPtr<RV_GameSystem::Campaign> campaign = RV_GameSystem::LoadCampaignFile(game.gameType, game.path);
        if (!campaign) {
            std::fprintf(stderr, "cannot load %s\n", game.path);
            return 1;
        }
        for (int k = 0; k < game.advances; ++k) {
            campaign->Advance(0);
        }
        QN_Util::ObjectStream stream;
        stream.AddObject(campaign.Get());
        std::vector<std::uint8_t> bytes;
        stream.Serialize(bytes);
        written = saves.WriteFile("seed-" + std::to_string(game.gameType), std::string(bytes.begin(), bytes.end())) &&
                  written;
    }
    std::filesystem::remove_all(data);
    return written ? 0 : 1;
}
