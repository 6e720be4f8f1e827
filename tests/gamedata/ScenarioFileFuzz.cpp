// Reads arbitrary bytes as a battle, operation or campaign file (the first byte chooses which) beside the default
// data set's tables and scenarios, loads it as mission selection does and plays whatever loads to its end.
#include "gamedata/Campaign.h"

#include "tests/gamedata/support/FuzzDataSet.h"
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
    std::vector<std::string> inputs;
    for (const FuzzedFile& fuzzed : kFiles) {
        inputs.emplace_back(fuzzed.fileName);
    }
    gamedatatest::WriteFuzzDataSet(inputs);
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
