/*
 * Fills the game's static tables at start-up, empties them again, and lends the options record to
 * its users. The load walks a fixed list of file pairs, staging one file and merging it before the
 * next is read, and links the tables once the last merge is done. A failed file lowers the result
 * but does not stop the walk.
 */
#include "gamedata/GameTables.h"

#include "gamedata/AIOptionsC.h"
#include "gamedata/AnimationTable.h"
#include "gamedata/DataFile.h"
#include "gamedata/DatabaseLoader.h"
#include "gamedata/ElementTable.h"
#include "gamedata/MiniData.h"
#include "gamedata/SoldierNames.h"
#include "gamedata/TypeTables.h"

#include <array>

namespace RV_GameSystem {
namespace {

struct TableFiles {
    bool (*load)(std::string_view fileName);
    void (*merge)();
    std::array<const char*, 2> files;
};

// Allied file first: it wins every id both sides define.
constexpr std::array<TableFiles, 4> kTableFiles = {{
    {LoadUnitFile, MergeStagedUnits, {"US_UNITS.TXT", "GE_UNITS.TXT"}},
    {LoadWeaponFile, MergeStagedWeapons, {"US_WEAPONS.TXT", "GE_WEAPONS.TXT"}},
    {LoadVehicleFile, MergeStagedVehicles, {"US_VEHICLE.TXT", "GE_VEHICLE.TXT"}},
    {LoadGroupFile, MergeStagedGroups, {"US_GROUPS.TXT", "GE_GROUPS.TXT"}},
}};
constexpr const char* kElementFile = "3d_elements.txt";

// Does nothing when no record is installed, so both starting and stopping can call it. The users
// let go in the reverse of the order StartOptions installs them.
void TakeBackOptions() {
    if (QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get()) {
        QN_Util::textureFolderChoice.Remove(*options);
        QN_AI::TheOptions.Remove(*options);
    }
}

// The tables are large: each is emptied where it stands, one record at a time.
template <class Table>
void Empty(Table& table) {
    table.count = 0;
    table.records.fill({});
}

} // namespace

void ClearGameTables() {
    Empty(Unit_data_base);
    // Empty resets only the count and the records, so the soldier templates here and the group
    // icons below need their own fill.
    Unit_data_base.templates.fill(SoldierFacts());
    Empty(Weapon_data_base);
    Empty(Vehicle_data_base);
    Empty(Group_data_base);
    Group_data_base.icons.fill({});
    Empty(elements_data_base);
    AnimationTable.fill(AnimationEntry());
    AnimationIndex.fill(0);
    WeatherValues.fill(0);
}

bool LoadDatabases() {
    BuildAnimationIndexTable();
    LoadAnimationDatabases();
    ResetUsedNames();
    bool loaded = LoadElementDatabase(kElementFile);
    for (const TableFiles& kind : kTableFiles) {
        for (const char* file : kind.files) {
            // The loader stands left of && so that it still runs after an earlier failure.
            loaded = kind.load(file) && loaded;
            kind.merge();
        }
    }
    ResolveDatabaseLinks();
    return LoadMiniDataTriggers() && loaded;
}

std::string MissingDatabaseFile() {
    const auto missing = [](const char* file) {
        const std::string path = std::string(kDataFolder) + file;
        return platform::fs::FileExists(path) ? std::string() : path;
    };
    // Once a path is found the later files are not looked up, which keeps the first missing one in
    // load order.
    std::string path = missing(kElementFile);
    for (const TableFiles& kind : kTableFiles) {
        for (const char* file : kind.files) {
            if (path.empty()) {
                path = missing(file);
            }
        }
    }
    return path;
}

void StartOptions() {
    TakeBackOptions();
    const QN_Util::RefPtr<QN_AI::AIOptionsC> options(new QN_AI::AIOptionsC);
    // Loaded before it is installed, so its users never see the bare defaults of a saved record.
    options->Load();
    QN_AI::TheOptions.Install(*options);
    QN_Util::textureFolderChoice.Install(*options);
}

void StopOptions() {
    if (const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get()) {
        options->Save();
    }
    TakeBackOptions();
}

} // namespace RV_GameSystem
