#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datakit {

// "game\battles\default.ext": the standard settings (side 0 fights side 1 and side 1 side 0) followed by the
// CONSOLE lines given, each under its own number.
std::string DefaultSettingsFile(const std::vector<std::pair<int, std::string>>& consoleLines = {});

// One world's section of "data\MapSize.txt"; a size left empty is left out of the file.
struct MapSizeSample {
    std::string world;
    std::optional<std::int32_t> sizeX;
    std::optional<std::int32_t> sizeZ;
};

std::string MapSizeFile(const std::vector<MapSizeSample>& worlds);

// The data set's two files, by the names they lie under.
std::vector<std::pair<std::string, std::string>> SampleBattleSettingsFiles();

} // namespace datakit
