#pragma once

#include "ai/PlayerManager.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "util/Installed.h"
#include "util/RefPtr.h"

#include "tests/gamedata/support/ScenarioFolder.h"
#include "tests/screens/support/ScreenRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace screens::test {

// The road's map screens in the default data set: the options, the player manager with its two slots of single
// play, and the window stack.
class StrategicTest : public gamedatatest::ScenarioFolderTest {
protected:
    // The operation's battles are fought on the worlds of keys 3, 7, 12 and then 9 (Hill 108).
    static constexpr const char* kOperation = "game\\operations\\Results.op";

    StrategicTest() {
        players_.CreatePlayers();
        players_.SetupSinglePlayer();
    }
    ~StrategicTest() override {
        rig_.stack.CloseAll();
        players_.ClearPlayers();
        RV_GameSystem::CurrentCampaign.Reset();
        shell::ScreenState = 0;
    }

    void MakeCurrent(const char* path, std::int32_t gameType) {
        switch (gameType) {
            case RV_GameSystem::kBattleFile:
                RV_GameSystem::CurrentCampaign = RV_GameSystem::Campaign::LoadFromBattle(path, gameType);
                break;
            case RV_GameSystem::kOperationFile:
                RV_GameSystem::CurrentCampaign = RV_GameSystem::Campaign::LoadFromOperation(path, gameType);
                break;
            default:
                RV_GameSystem::CurrentCampaign = RV_GameSystem::Campaign::Load(path, gameType);
                break;
        }
        ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
    }
    // An operation after three battles: an Allied major victory on key 3, a draw on key 7 and an Axis major victory
    // on key 12, the fourth battle (key 9) to come.
    void MakeOperationAfterThreeBattles() {
        const char* worlds[] = {"Aurvers", "Colleville", "Hill 314", "Hill 108"};
        std::vector<datakit::OperationBattleSample> battles;
        for (std::int32_t k = 0; k < 4; ++k) {
            datakit::BattleSample battle = datakit::SampleBattle(std::string(worlds[k]) + " Fight", 2);
            battle.worldFile = std::string("models\\world\\") + worlds[k] + ".wld";
            battles.push_back({WriteBattle(battle.name, battle), {k + 1, k + 1, k + 1, k + 1, k + 1}});
        }
        battles.back().links = {-1, -1, -1, -1, -1};
        WriteScenario(kOperation, datakit::OperationFile(battles));
        MakeCurrent(kOperation, RV_GameSystem::kOperationFile);
        for (const std::int32_t level : {0, 2, 4}) {
            RV_GameSystem::CurrentCampaign->Advance(level);
        }
    }
    // Mission selection's stand-in stays put without the battle it takes the road to.
    void KeepMissionSelectionStill() const {
        std::filesystem::remove(std::filesystem::path(fixture_.Path()) / "game/battles/hill 108 small.btl");
    }
    void Open(shell::GameWindowClass& screen, std::int32_t fromState) {
        shell::ScreenState = fromState;
        rig_.stack.CloseAll();
        rig_.stack.Open(&screen, 0);
    }

    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    // The program's own manager, which the screens reach.
    RVI::CPlayerManager& players_ = *RVI::thePlayerManager;
    ScreenRig rig_;
};

} // namespace screens::test
