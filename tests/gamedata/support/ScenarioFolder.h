#pragma once

#include "gamedata/GameTables.h"
#include "platform/fs/PathResolver.h"
#include "tools/datakit/scenarios/ScenarioFiles.h"
#include "util/ObjectStream.h"

#include "tests/gamedata/support/DataFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace gamedatatest {

// The default data set's scenarios, by the paths the game names them with.
inline constexpr const char* kSmallBattle = "game\\battles\\Hill 108 Small.btl";
inline constexpr const char* kMediumBattle = "game\\battles\\Hill 108 Medium.btl";
inline constexpr const char* kLargeBattle = "game\\battles\\Hill 108 Large.btl";
inline constexpr const char* kAdvanceOperation = "game\\operations\\Advance.op";
inline constexpr const char* kCounterAttackOperation = "game\\operations\\CounterAttack.op";
inline constexpr const char* kNormandyCampaign = "game\\campaigns\\Normandy.cpn";

// The stream record of one object, written alone.
inline std::vector<std::uint8_t> BytesOf(QN_Util::Object& object) {
    QN_Util::ObjectStream stream;
    stream.AddObject(&object);
    std::vector<std::uint8_t> bytes;
    stream.Serialize(bytes);
    return bytes;
}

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
        // The file was written under the fixture's full path; the game looks it up from the current folder.
        platform::fs::ForgetAllFolders();
        return gamePath;
    }

    std::string WriteBattle(const std::string& name, const datakit::BattleSample& battle) const {
        return WriteScenario("game\\battles\\" + name + ".btl", datakit::BattleFile(battle));
    }
};

} // namespace gamedatatest
