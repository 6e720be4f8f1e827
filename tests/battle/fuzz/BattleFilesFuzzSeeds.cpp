// Writes the seeds of the battle settings files' fuzz target into the folder given, each behind the byte that chooses
// its form: the data set's "default.ext" and one with CONSOLE lines and bad entries, map sizes with and without their
// keys, a custom battle file and a custom battle image as the game writes them.
#include "battle/CustomBattleFile.h"
#include "battle/CustomBattleImage.h"
#include "battle/records/Scenario.h"
#include "platform/fs/FileSystem.h"
#include "tools/datakit/formats/KeyedTextWriter.h"
#include "tools/datakit/scenarios/BattleSettingsFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavo_battle_files_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    // The game's own writers write inside a scratch install folder.
    const std::filesystem::path scratch = out / "scratch";
    std::filesystem::create_directories(scratch);
    if (!platform::fs::SetCurrentFolder(scratch.string())) {
        return 1;
    }
    battle::scenario battle;
    battle.group_count = 4;
    battle.team_count = 12;
    battle.soldier_count = 40;
    battle::CustomBattleImage image;
    image.setup_units[3][7].counters[2] = 5;
    image.player_name = "Player";
    image.map_name = "Hill 108";
    if (!battle::save_custom_battle("seed", battle, "models\\world\\Hill 108.wld") ||
        !battle::SaveCustomBattleImage("seed.img", image)) {
        return 1;
    }
    const std::vector<std::string> seeds = {
        std::string(1, '\0') + datakit::DefaultSettingsFile(),
        std::string(1, '\0') + datakit::DefaultSettingsFile({{0, "fps on"}, {1, "fc 50"}, {3, "gring"}}),
        std::string(1, '\0') + datakit::KeyedTextWriter()
                                   .Section("END_STUFF")
                                   .Int("NUM_ENEMY_ARRAY_LOOPS", 7)
                                   .Int("WHICH_SIDE_0", -3)
                                   .Int("FIRST_ENEMY_SLOT_1", 99)
                                   .Text("CONSOLE0", std::string(120, 'x'))
                                   .Bytes(),
        std::string(1, '\1') + datakit::MapSizeFile({{"Hill 108", 360, 360}}),
        std::string(1, '\1') + datakit::MapSizeFile({{"Hill 108", 2000, std::nullopt}, {"Other", 1, 2}}),
        std::string(1, '\2') + Bytes(scratch / "game/save/custombattles/seed.btl"),
        std::string(1, '\3') + Bytes(scratch / "game/save/custombattles/seed.img"),
    };
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream(out / ("seed" + std::to_string(i)), std::ios::binary) << seeds[i];
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
