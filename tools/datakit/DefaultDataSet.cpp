#include "tools/datakit/DefaultDataSet.h"

#include "tools/datakit/DataSetWriter.h"

#include <array>
#include <string_view>

namespace datakit {
namespace {

// The folders the game reads from and writes to, relative to its install folder.
constexpr std::array<std::string_view, 11> kFolders = {
    "data/base",
    "data/music",
    "data/effects",
    "game/battles",
    "game/save/custombattles",
    "game/save/operations",
    "game/save/campaigns",
    "models/world",
    "textures",
    "textureslr",
    "videos",
};

} // namespace

bool WriteDefaultDataSet(const std::string& root, std::string& error) {
    const DataSetWriter writer(root);
    for (const std::string_view folder : kFolders) {
        if (!writer.CreateFolder(folder)) {
            error = "cannot create folder " + root + "/" + std::string(folder);
            return false;
        }
    }
    return true;
}

} // namespace datakit
