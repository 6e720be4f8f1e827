/*
 * Gathers the running game into one object stream and writes it to a save file, and finds an
 * unused name for a new game. The version without a path makes the folder, then calls the one that
 * does the writing.
 */
#include "screens/SavedGame.h"

#include "ai/PlayerManager.h"
#include "battle/records/Scenario.h"
#include "gamedata/Campaign.h"
#include "gamedata/GameSystemLog.h"
#include "platform/fs/FileSystem.h"
#include "util/ObjectStream.h"

namespace screens {
namespace {

constexpr const char* kSaveExtension = ".sav";

} // namespace

bool SaveCurrentGame(const QN_Util::String& path) {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    battle::scenario* battleState = battle::scenario_instance;
    if (options == nullptr || RVI::thePlayerManager == nullptr || battleState == nullptr) {
        return false;
    }
    QN_Util::ObjectStream stream;
    if (RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get()) {
        stream.AddObject(campaign);
    }
    // Nothing is written unless every part was made: the next battle would take a broken carry-over for the real one.
    const bool whole = options->WriteScenarioOptions(stream) && RVI::thePlayerManager->WritePlayers(stream) &&
                       battleState->add_live_objects_to_stream(stream);
    // A part that failed stops the chain before SaveFile, so the file on disk is not touched.
    const bool saved = whole && stream.SaveFile(path);
    if (!saved) {
        RV_GameSystem::GameSystemLog(QN_Util::String("GS Warning: Unable to write ") + path);
    }
    return saved;
}

bool SaveCurrentGame() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options == nullptr) {
        return false;
    }
    const QN_Util::String folder = options->GetSaveFolder();
    // An empty folder name skips the making of folders.
    if (!folder.IsEmpty() && !platform::fs::CreateFolders(folder.ToChars())) {
        return false;
    }
    return SaveCurrentGame(options->GetSavePath());
}

QN_Util::String NewGameSaveName(const QN_AI::AIOptionsC& options) {
    const QN_Util::String folder = options.GetSaveFolder();
    QN_Util::String name = kDefaultSaveName;
    // The folder is joined as it stands, so it must bring its own separator. With "default.sav"
    // and "default 2.sav" present, the loop ends on "default 3".
    for (std::int32_t number = 2; platform::fs::FileExists((folder + name + kSaveExtension).ToChars()); ++number) {
        name = QN_Util::String(kDefaultSaveName) + " " + QN_Util::String::FromInt(number);
    }
    return name;
}

} // namespace screens
