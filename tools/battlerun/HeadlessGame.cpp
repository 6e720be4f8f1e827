/*
 * Brings the game up without its screens, creates a battle, steps it and takes everything down.
 * Start goes from the folder and engine to the environment, utilities, net and tables, raising a
 * flag as each of the last four is up; the destructor goes by these flags, so a start that failed
 * halfway can still be undone. The battle, the loaded world and the main world are tracked by the
 * shell's globals instead. Start must succeed before a battle is created, and a battle must exist
 * before it is stepped.
 */
#include "tools/battlerun/HeadlessGame.h"

#include "gamedata/Campaign.h"
#include "gamedata/GameTables.h"
#include "platform/fs/FileSystem.h"
#include "shell/Application.h"
#include "shell/EnginePlugins.h"
#include "shell/MainLoop.h"
#include "shell/Step.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "tools/battlerun/SingleBattle.h"
#include "tools/battlerun/UnitModelCheck.h"
#include "util/2d/UtilLibrary.h"

namespace battlerun {

HeadlessGame::HeadlessGame(engine::Camera* camera) : camera_(camera) {
    // With a camera engine_ stays empty, and Start then skips its check that the engine runs.
    if (camera == nullptr) {
        engine_.emplace(AttachGamePlugins);
    }
}

HeadlessGame::~HeadlessGame() {
    // The battle goes before the tables it reads, as at the game's shut-down.
    if (shell::BattleCreated) {
        shell::Battle().FreeBattle();
    }
    if (shell::BattleWorldLoaded) {
        shell::UnloadWorld();
    }
    // The campaign is a global too, let go while the game tables are still loaded.
    RV_GameSystem::CurrentCampaign = nullptr;
    if (tablesLoaded_) {
        shell::Battle().FreeGameTables();
    }
    if (environmentStarted_) {
        environment_.ShutdownEnvironmentSystem();
        environment_.ClearTrees();
    }
    if (netStarted_) {
        shell::Net().ShutdownNet();
    }
    if (utilStarted_) {
        QN_Util::ShutdownUtilLibrary();
    }
    // These need no flag and run even after a start that failed early; the world goes last.
    environment_.FreeBuildings();
    environment_.CleanupAllClumps();
    if (shell::MainWorld != nullptr) {
        environment_.DestroyWorld(shell::MainWorld);
        shell::MainWorld = nullptr;
    }
}

bool HeadlessGame::AttachGamePlugins() {
    return shell::AttachEnginePlugins() != 0;
}

bool HeadlessGame::Start(const std::string& installFolder, std::string& message) {
    // Comes first because the data set check below is given no folder.
    if (!platform::fs::SetCurrentFolder(installFolder)) {
        message = "no install folder " + installFolder;
        return false;
    }
    // Said once here, rather than a box for each table file the start-up would fail to open.
    const std::string missing = RV_GameSystem::MissingDatabaseFile();
    if (!missing.empty()) {
        message = "no data set in " + installFolder + ": " + missing + " is missing";
        return false;
    }
    if (engine_ && !engine_->Started()) {
        message = "the engine did not start";
        return false;
    }
    shell::MainWorld = environment_.CreateBattleWorld();
    // The environment is not initialised on a null world. If the world exists but this fails, the
    // flag stays false, yet the destructor still destroys the world, since it tests the pointer.
    environmentStarted_ = shell::MainWorld != nullptr && environment_.InitEnvironmentSystem(camera_, shell::MainWorld);
    if (!environmentStarted_) {
        message = "the environment did not start";
        return false;
    }
    QN_Util::InitUtilLibrary();
    utilStarted_ = true;
    shell::Net().InitNet();
    netStarted_ = true;
    environment_.LoadMiniData();
    shell::Battle().InitGameTables();
    tablesLoaded_ = true;
    return true;
}

bool HeadlessGame::CreateBattle(const std::string& name, std::string& message,
                                const std::vector<ScriptedForce>& bought) {
    if (!CreateSingleBattle(name, message, bought)) {
        return false;
    }
    // Checked once the battle exists. A failure here does not free it; that is left to the
    // destructor.
    const std::string missing = MissingUnitModels();
    if (!missing.empty()) {
        message = "the battle \"" + name + "\" cannot be played: " + missing;
        return false;
    }
    return true;
}

void HeadlessGame::Step() {
    // The step length is asked for on each call, so a change applies from the next step.
    shell::RunStep(shell::CurrentStepLength());
}

void HeadlessGame::FinishStep() {
    shell::Net().UpdateNet();
}

} // namespace battlerun
