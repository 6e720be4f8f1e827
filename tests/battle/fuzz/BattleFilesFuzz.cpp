// Reads bytes as one of the battle's settings files: the first byte chooses "default.ext" (read as the last step of a
// set-up), "data\MapSize.txt" (looked up for Hill 108), a custom battle file (loaded as mission selection loads a
// saved battle) or a custom battle image (loaded with its history lookups); the rest is the file.
#include "battle/CustomBattleImage.h"
#include "battle/DefaultBattleSettings.h"
#include "battle/MapSize.h"
#include "battle/records/EnemySideTable.h"
#include "gamedata/Campaign.h"
#include "shell/base/SharedState.h"

#include "tests/gamedata/support/FuzzDataSet.h"
#include "tests/gamedata/support/FuzzFolder.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

enum Form : std::uint8_t { DefaultSettings, MapSizes, CustomBattle, Image, FormCount };

constexpr std::array<const char*, FormCount> kFiles = {"game/battles/default.ext", "data/mapsize.txt",
                                                       "game/save/custombattles/fuzz.btl",
                                                       "game/save/custombattles/fuzz.img"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamedatatest::EnterFuzzFolder();
    std::vector<std::string> inputs(kFiles.begin(), kFiles.end());
    inputs.insert(inputs.end(), {"game/player.hst", "game/map.hst"});
    gamedatatest::WriteFuzzDataSet(inputs);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto form = static_cast<Form>(data[0] % FormCount);
    gamedatatest::OverwriteFile(kFiles[form], std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    switch (form) {
        case DefaultSettings: {
            battle::EnemySideTable enemies;
            battle::read_default_battle_settings(2, false, enemies);
            if (shell::CustomBattleConsoleLines.Count() > shell::ConsoleLineTable::kLines) {
                std::abort();
            }
            break;
        }
        case MapSizes: {
            std::int32_t x = 0;
            std::int32_t z = 0;
            battle::ReadMapSize("Hill 108", x, z);
            if (x <= 0 || z <= 0) {
                std::abort();
            }
            break;
        }
        case CustomBattle: {
            const QN_Util::RefPtr<RV_GameSystem::Campaign> campaign =
                RV_GameSystem::LoadCampaignByGameType(0, true, "fuzz");
            if (campaign && campaign->GetWorldFilePath().IsEmpty()) {
                std::abort();
            }
            break;
        }
        case Image: {
            battle::CustomBattleImage image;
            battle::LoadCustomBattleImage("fuzz.img", image);
            break;
        }
        case FormCount:
            break;
    }
    return 0;
}
