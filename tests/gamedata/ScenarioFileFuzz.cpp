// Reads arbitrary bytes as a battle, operation or campaign file (the first byte chooses which) beside the default
// data set's tables and scenarios, loads it as mission selection does and plays whatever loads to its end.
#include "gamedata/Campaign.h"
#include "gamedata/GameTables.h"
#include "tools/datakit/DataSetWriter.h"
#include "tools/datakit/SampleDatabases.h"
#include "tools/datakit/ScenarioFiles.h"

#include "tests/gamedata/support/FuzzFolder.h"
#include "tests/gamedata/support/ScenarioChecks.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct FuzzedFile {
    std::int32_t gameType;
    const char* fileName;
    const char* gamePath;
};

constexpr std::array<FuzzedFile, 3> kFiles = {{
    {0, "game/battles/fuzz.btl", "game\\battles\\Fuzz.btl"},
    {1, "game/operations/fuzz.op", "game\\operations\\Fuzz.op"},
    {2, "game/campaigns/fuzz.cpn", "game\\campaigns\\Fuzz.cpn"},
}};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamedatatest::EnterFuzzFolder();
    // The default data set's tables and scenarios, and the files the inputs go into.
    std::vector<datakit::ScenarioFileSample> files = datakit::SampleScenarioFiles();
    for (datakit::DataFileSample& table : datakit::SampleDataFiles()) {
        files.push_back({std::move(table.name), std::move(table.bytes)});
    }
    for (const FuzzedFile& fuzzed : kFiles) {
        files.push_back({fuzzed.fileName, ""});
    }
    const datakit::DataSetWriter writer(std::filesystem::current_path().string());
    for (const datakit::ScenarioFileSample& file : files) {
        if (!writer.WriteFile(file.name, file.bytes)) {
            std::abort();
        }
    }
    RV_GameSystem::LoadDatabases();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const FuzzedFile& chosen = kFiles[data[0] % kFiles.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    gamedatatest::OverwriteFile(chosen.fileName, bytes);
    const QN_Util::RefPtr<RV_GameSystem::Campaign> campaign =
        RV_GameSystem::LoadCampaignFile(chosen.gameType, chosen.gamePath);
    if (campaign) {
        if (!campaign->IsValid() || campaign->GetNameList().empty()) {
            std::abort();
        }
        gamedatatest::ExerciseCampaign(*campaign);
    }
    return 0;
}
