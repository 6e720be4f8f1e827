/*
 * Composes the battle settings and map size texts in memory and pairs them with their paths. Keys
 * belong to the section opened last, so the order of the writer calls is the layout of the file.
 * Nothing is written to disk here.
 */
#include "tools/datakit/scenarios/BattleSettingsFiles.h"

#include "tools/datakit/formats/KeyedTextWriter.h"

namespace datakit {

std::string DefaultSettingsFile(const std::vector<std::pair<int, std::string>>& consoleLines) {
    KeyedTextWriter file;
    file.Section("General").Int("ZUNOLOAD", 1).Int("VERSION", 1).EmptyLine();
    file.Section("END_STUFF").Int("NUM_ENEMY_ARRAY_LOOPS", 2);
    file.Int("WHICH_SIDE_0", 0).Int("FIRST_ENEMY_SLOT_0", 0).Int("THE_ENEMY_0", 1);
    file.Int("WHICH_SIDE_1", 1).Int("FIRST_ENEMY_SLOT_1", 0).Int("THE_ENEMY_1", 0);
    // No section is opened before these lines, so they stay in END_STUFF. A pair numbered 3
    // becomes the key CONSOLE3; order and duplicates are kept as given.
    for (const auto& [number, line] : consoleLines) {
        file.Text("CONSOLE" + std::to_string(number), line);
    }
    file.EmptyLine().Section("END").Int("FILECHECK", 27183);
    return file.Bytes();
}

std::string MapSizeFile(const std::vector<MapSizeSample>& worlds) {
    KeyedTextWriter file;
    for (const MapSizeSample& world : worlds) {
        file.Section(world.world);
        // Tests whether a size is present, not its value: a size of 0 is still written.
        if (world.sizeX) {
            file.Int("SIZE_X", *world.sizeX);
        }
        if (world.sizeZ) {
            file.Int("SIZE_Z", *world.sizeZ);
        }
    }
    return file.Bytes();
}

std::vector<std::pair<std::string, std::string>> SampleBattleSettingsFiles() {
    // Hill 108 and Hill 115 are 2 x 2 land tiles of 180 units.
    return {{"game/battles/default.ext", DefaultSettingsFile()},
            {"data/mapsize.txt", MapSizeFile({{"Hill 108", 360, 360}, {"Hill 115", 360, 360}})}};
}

} // namespace datakit
