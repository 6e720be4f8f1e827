#pragma once

#include "gamedata/GameTables.h"
#include "tools/datakit/formats/DataSetWriter.h"
#include "tools/datakit/scenarios/SampleDatabases.h"
#include "tools/datakit/scenarios/ScenarioFiles.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace gamedatatest {

// Fills the current (fuzz) folder with the default data set's tables and scenarios and the empty files the inputs
// are written over, then loads the tables.
inline void WriteFuzzDataSet(const std::vector<std::string>& inputFiles) {
    std::vector<datakit::ScenarioFileSample> files = datakit::SampleScenarioFiles();
    for (datakit::DataFileSample& table : datakit::SampleDataFiles()) {
        files.push_back({std::move(table.name), std::move(table.bytes)});
    }
    for (const std::string& name : inputFiles) {
        files.push_back({name, ""});
    }
    const datakit::DataSetWriter writer(std::filesystem::current_path().string());
    for (const datakit::ScenarioFileSample& file : files) {
        if (!writer.WriteFile(file.name, file.bytes)) {
            std::abort();
        }
    }
    RV_GameSystem::LoadDatabases();
}

} // namespace gamedatatest
