// Reads arbitrary bytes as one of the data folder's files (the first byte chooses which) and runs the whole
// start-up load over them; the other files are the default data set's. Nothing may be stored outside a table.
#include "gamedata/AIOptionsC.h"
#include "gamedata/GameTables.h"
#include "gamedata/SoldierNames.h"
#include "gamedata/TypeTables.h"
#include "tools/datakit/formats/DataSetWriter.h"
#include "tools/datakit/scenarios/SampleDatabases.h"

#include "tests/gamedata/support/FuzzFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

const std::vector<datakit::DataFileSample>& Files() {
    static const std::vector<datakit::DataFileSample> files = datakit::SampleDataFiles();
    return files;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamedatatest::EnterFuzzFolder();
    for (const datakit::DataFileSample& file : Files()) {
        if (!datakit::DataSetWriter(std::filesystem::current_path().string()).WriteFile(file.name, file.bytes)) {
            std::abort();
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const datakit::DataFileSample& chosen = Files()[data[0] % Files().size()];
    gamedatatest::OverwriteFile(chosen.name, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    RV_GameSystem::ClearGameTables();
    RV_GameSystem::LoadDatabases();
    for (std::int32_t nation = 0; nation < 5; ++nation) {
        RV_GameSystem::SoldierName name{};
        RV_GameSystem::PickRandomName(nation, name);
        if (name.back() != '\0') {
            std::abort();
        }
    }
    if (RV_GameSystem::Unit_data_base.count > RV_GameSystem::kUnitCapacity ||
        RV_GameSystem::Group_data_base.count > RV_GameSystem::kGroupCapacity) {
        std::abort();
    }
    // The next input starts from the default data set again.
    gamedatatest::OverwriteFile(chosen.name, chosen.bytes);
    return 0;
}
