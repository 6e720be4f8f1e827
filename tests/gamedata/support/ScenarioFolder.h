#pragma once

#include "gamedata/GameTables.h"
#include "tools/datakit/ScenarioFiles.h"

#include "tests/gamedata/support/DataFolder.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace gamedatatest {

// A test inside a data set whose group table is loaded, so that battle files can name groups by id; scenario
// files are written under their game paths (backslashes and capitals as the game names them).
class ScenarioFolderTest : public DataFolderTest {
protected:
    ScenarioFolderTest() {
        fixture_.WriteDefaultDataSet();
        RV_GameSystem::LoadDatabases();
    }

    // Writes the file the game path names and answers the path.
    std::string WriteScenario(const std::string& gamePath, const std::string& bytes) const {
        std::string posix = gamePath;
        std::replace(posix.begin(), posix.end(), '\\', '/');
        std::transform(posix.begin(), posix.end(), posix.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        fixture_.WriteFile(posix, bytes);
        return gamePath;
    }

    std::string WriteBattle(const std::string& name, const datakit::BattleSample& battle) const {
        return WriteScenario("game\\battles\\" + name + ".btl", datakit::BattleFile(battle));
    }
};

} // namespace gamedatatest
