/*
 * Turns a saved game into a created battle and tells which of the men it kept take part. The work
 * runs through shared game state: the options, the current campaign and the player manager are
 * filled in turn, and the forces are then copied from the players to build the battle. Each stage
 * uses what the earlier ones left there, so their order matters. The names collected on the way
 * are matched afterwards against the battle's soldiers.
 */
#include "tools/battlerun/SavedGameBattle.h"

#include "ai/PlayerManager.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "gamedata/ScenarioPaths.h"
#include "platform/fs/FileSystem.h"
#include "screens/BattleRoad.h"
#include "screens/StrategicScreen.h"
#include "shell/base/SharedState.h"
#include "tools/battlerun/SingleBattle.h"
#include "tools/battlerun/UnitModelCheck.h"
#include "util/RandomDraws.h"

#include <algorithm>
#include <set>
#include <vector>

namespace battlerun {
namespace {

// The kind of saved game (operation or campaign) whose save folder holds "<name>.sav"; 0 for none.
std::int32_t SavedKind(QN_AI::AIOptionsC& options, const QN_Util::String& name) {
    // Operations are tried first, so a name found in both folders loads as an operation. The
    // search changes the options: gameType stays at the kind found, or at the campaign kind when
    // there is none.
    for (const std::int32_t kind : {RV_GameSystem::kOperationFile, RV_GameSystem::kCampaignFile}) {
        options.gameType = kind;
        if (platform::fs::FileExists((options.GetSaveFolder() + name + ".sav").ToChars())) {
            return kind;
        }
    }
    return 0;
}

// Copies the names into strings, so they outlive the groups, which the caller releases straight
// afterwards. Men who share a name get an entry each, and a null list gives an empty result.
std::vector<std::string> NamesOf(const battle::full_group* groups) {
    std::vector<std::string> names;
    for (const battle::full_group* group = groups; group != nullptr; group = group->next_in_battle) {
        for (const battle::soldier* man = group->first_soldier; man != nullptr; man = man->next_in_group) {
            names.push_back(man->name());
        }
    }
    return names;
}

} // namespace

bool CreateSavedGameBattle(const std::string& name, std::string& message, std::vector<std::string>& carried) {
    QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    RVI::CPlayerManager* players = RVI::thePlayerManager;
    const QN_Util::String entry(name.c_str());
    if (options == nullptr || players == nullptr) {
        message = "the game's options and players are not there";
        return false;
    }
    // The name becomes part of a file path in SavedKind, so it is checked before any path is built
    // from it.
    if (!RV_GameSystem::IsPlainEntryName(entry)) {
        message = "no saved game \"" + name + "\"";
        return false;
    }
    const std::int32_t kind = SavedKind(*options, entry);
    if (kind == 0) {
        message = "no saved game \"" + name + "\" in game\\save\\operations or game\\save\\campaigns";
        return false;
    }
    // As mission selection loads a saved game: its campaign, then the settings it was played with, under the name of
    // its file.
    options->isSavedGame = true;
    options->saveName = entry;
    RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(kind, true, entry);
    const std::string path = options->GetSavePath().ToChars();
    if (RV_GameSystem::CurrentCampaign.Get() == nullptr || !options->LoadFromFile(options->GetSavePath())) {
        // Also reached when the campaign loaded but its settings did not, so that no half-loaded
        // game stays current.
        RV_GameSystem::CurrentCampaign = nullptr;
        message = "the saved game " + path + " does not read";
        return false;
    }
    // Set again so that the save path used below follows the requested name, whatever the load
    // left in this field.
    options->saveName = entry;
    if (RV_GameSystem::CurrentCampaign->IsFirstBattle()) {
        message = "the saved game " + path + " has played no battle yet";
        return false;
    }
    // The list is read only for its names here and released at once; the players' forces do not
    // come from it.
    battle::full_group* kept = battle::read_carry_over_file(options->GetSavePath());
    carried = NamesOf(kept);
    battle::release_carried_groups(kept);
    players->CreatePlayers();
    players->SetupSinglePlayer();
    // A side outside 0 and 1 is pulled to the nearer one, which keeps the two slots opposed: a
    // stored 3 becomes 1, and the computer gets 1 - 1 = 0.
    const std::int32_t side = std::clamp(options->localSide, 0, 1);
    players->SetPlayerSide(0, side);
    players->SetPlayerSide(RVI::CPlayerManager::kComputerSlot, 1 - side);
    screens::PreparePlayersForBattle();
    // Each person's slot fields the force its saved player holds, as a purchase left untouched hands it on; the
    // computer buys its own in the build, from the seed the run gave the generators.
    message = MissingWorld();
    // An empty text means nothing is missing, so message is also left empty when the whole set-up
    // succeeds.
    if (!message.empty()) {
        message = "the next battle of the saved game " + path + " cannot be played: " + message;
        return false;
    }
    screens::TaskForces forces = screens::CopyFromPlayers(screens::kNoSlotSkipped);
    screens::CreateBattleFromForces(forces, QN_Util::LastCRandSeed);
    if (!shell::BattleCreated) {
        message = "the next battle of the saved game " + path + " was not created";
        return false;
    }
    // This check has to follow the build, because the computer's force is not bought until then.
    const std::string missing = MissingUnitModels();
    if (!missing.empty()) {
        message = "the next battle of the saved game " + path + " cannot be played: " + missing;
        return false;
    }
    return true;
}

// Matches names one for one, in the order of the battle's soldier list. If the saved game kept A,
// A and B and the battle holds A, C, A and A, two are fielded and the line ends ": A, A". With no
// battle the count is 0 and no names follow.
std::string CarriedMenLine(const std::string& name, const std::vector<std::string>& carried) {
    const battle::scenario* battle = battle::scenario_instance;
    std::multiset<std::string> unfielded(carried.begin(), carried.end());
    std::string fielded;
    std::size_t count = 0;
    for (const battle::soldier* man = battle != nullptr ? battle->soldier_list : nullptr; man != nullptr;
         man = man->next_in_battle) {
        const auto found = unfielded.find(man->name());
        if (found != unfielded.end()) {
            fielded += (count++ == 0 ? ": " : ", ") + man->name();
            // Erasing by iterator removes this single entry; erasing by name would drop every man
            // who shares it.
            unfielded.erase(found);
        }
    }
    return "BattleRun: the saved game \"" + name + "\" carries over " + std::to_string(carried.size()) + " men; " +
           std::to_string(count) + " are fielded" + fielded;
}

} // namespace battlerun
